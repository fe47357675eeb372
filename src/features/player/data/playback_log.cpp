/*
 * Sends playback lines to the log only after redactToken has processed them, and decodes exception
 * texts as UTF-8.
 */
#include "features/player/data/playback_log.h"

#include "core/utils/token_redaction.h"

namespace orvo {

QString textOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

void logPlaybackInfo(const QString &line)
{
    qCInfo(playbackLog).noquote() << redactToken(line);
}

void logPlaybackWarning(const QString &line)
{
    qCWarning(playbackLog).noquote() << redactToken(line);
}

} // namespace orvo
