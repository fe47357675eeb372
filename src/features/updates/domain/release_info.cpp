/*
 * Maps the backend's release JSON to a ReleaseInfo: missing version or notes become empty text,
 * while a platform without a link keeps an absent URL, which callers can test.
 */
#include "features/updates/domain/release_info.h"

#include "core/utils/json_reader.h"

namespace orvo {

ReleaseInfo ReleaseInfo::fromJson(const QJsonObject &json)
{
    const JsonReader reader(json);
    ReleaseInfo release;
    release.version = reader.string({"version"}).value_or(QString());
    release.releaseNotes = reader.string({"release_notes"}).value_or(QString());
    if (const auto urls = reader.object({"urls"})) {
        release.windowsUrl = urls->string({"windows"});
        release.androidUrl = urls->string({"android"});
        release.linuxUrl = urls->string({"linux"});
    }
    return release;
}

} // namespace orvo
