/*
 * Builds the lyrics result in each of its finished states and formats it as text. The factories
 * fill only the fields that belong to their status, so views can choose by status alone.
 */
#include "features/lyrics/domain/lyrics_model.h"

namespace orvo {

QString toString(LyricsStatus status)
{
    switch (status) {
    case LyricsStatus::loading:
        return QStringLiteral("LyricsStatus.loading");
    case LyricsStatus::synced:
        return QStringLiteral("LyricsStatus.synced");
    case LyricsStatus::plain:
        return QStringLiteral("LyricsStatus.plain");
    case LyricsStatus::notFound:
        return QStringLiteral("LyricsStatus.notFound");
    case LyricsStatus::error:
        break;
    }
    return QStringLiteral("LyricsStatus.error");
}

LyricsModel LyricsModel::synced(QList<LyricLine> lines)
{
    return LyricsModel{std::move(lines), std::nullopt, LyricsStatus::synced, std::nullopt};
}

LyricsModel LyricsModel::plain(QString text)
{
    return LyricsModel{{}, std::move(text), LyricsStatus::plain, std::nullopt};
}

LyricsModel LyricsModel::error(QString message)
{
    return LyricsModel{{}, std::nullopt, LyricsStatus::error, std::move(message)};
}

LyricsModel LyricsModel::notFound()
{
    // The member defaults already say this: no lines, no text, no message.
    return LyricsModel{};
}

LyricsModel LyricsModel::instrumental()
{
    return plain(QStringLiteral("Instrumental"));
}

QString LyricsModel::toString() const
{
    // An error reads "LyricsModel(LyricsStatus.error, 0 lines, timeout)"; without a message
    // nothing follows "lines". The orvo:: is needed because the member toString hides the free
    // function.
    return QStringLiteral("LyricsModel(%1, %2 lines%3)")
        .arg(orvo::toString(status))
        .arg(syncedLyrics.size())
        .arg(errorMessage ? QStringLiteral(", ") + *errorMessage : QString());
}

} // namespace orvo
