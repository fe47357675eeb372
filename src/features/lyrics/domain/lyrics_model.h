#pragma once

#include "features/lyrics/domain/lyric_line.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvo {

// `loading` is never produced by the lyrics source; views still handle it.
enum class LyricsStatus { loading, synced, plain, notFound, error };

// "LyricsStatus.synced" and so on.
QString toString(LyricsStatus status);

// The lyrics of one track: timed lines, plain text, or why there are none.
struct LyricsModel {
    // Sorted by time; empty unless the status is synced.
    QList<LyricLine> syncedLyrics;
    std::optional<QString> plainLyrics;
    LyricsStatus status = LyricsStatus::notFound;
    std::optional<QString> errorMessage;

    static LyricsModel synced(QList<LyricLine> lines);
    static LyricsModel plain(QString text);
    static LyricsModel error(QString message);
    static LyricsModel notFound();
    // A track without words: plain, with the text "Instrumental".
    static LyricsModel instrumental();

    QString toString() const;
    friend bool operator==(const LyricsModel &, const LyricsModel &) = default;
};

} // namespace orvo
