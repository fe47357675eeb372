#pragma once

#include <QString>

#include <chrono>

namespace orvo {

// One timed line of synchronised lyrics.
struct LyricLine {
    // When the line starts, from the start of the track.
    std::chrono::milliseconds time{0};
    // Trimmed; may be empty (an instrumental gap).
    QString text;

    QString toString() const;
    friend bool operator==(const LyricLine &, const LyricLine &) = default;
};

} // namespace orvo
