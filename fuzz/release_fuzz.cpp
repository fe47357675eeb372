// libFuzzer entry point for the release check: the text is read both as the
// backend's release answer and as two versions, one per line. The answer maps
// or is refused with JsonTypeError; the version order stays a strict order.
#include "core/utils/json_reader.h"
#include "features/updates/domain/release_info.h"
#include "features/updates/domain/release_version.h"

#include <QJsonDocument>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (const QJsonDocument answer = QJsonDocument::fromJson(bytes); answer.isObject()) {
        try {
            orvo::isSafeVersion(orvo::ReleaseInfo::fromJson(answer.object()).version);
        } catch (const orvo::JsonTypeError &) {
        }
    }

    const QString text = QString::fromUtf8(bytes);
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    const QString latest = newline < 0 ? text : text.left(newline);
    const QString current = newline < 0 ? QString() : text.mid(newline + 1);
    orvo::isSafeVersion(latest);
    if (orvo::isVersionGreater(latest, latest))
        std::abort();
    if (orvo::isVersionGreater(latest, current) && orvo::isVersionGreater(current, latest))
        std::abort();
    return 0;
}
