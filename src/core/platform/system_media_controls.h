#pragma once

#include "shared/enums/repeat_mode.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvo {

// What the desktop's media controls show of playback.
struct NowPlaying {
    enum class Status { stopped, paused, playing };

    Status status = Status::stopped;
    // Empty while nothing is current.
    QString trackId;
    QString title;
    QString artist;
    QString album;
    QUrl artUrl;
    std::optional<std::chrono::microseconds> length;
    RepeatMode repeat = RepeatMode::off;
    bool shuffle = false;
    double volume = 1.0;
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canPlay = false;
    bool canPause = false;
    bool canSeek = false;

    bool operator==(const NowPlaying &) const = default;
};

// What the desktop's media controls may ask of the player. Each one goes
// through the same operations as the player's own buttons.
struct MediaControlsActions {
    std::function<void()> play;
    std::function<void()> pause;
    std::function<void()> playPause;
    std::function<void()> stop;
    std::function<void()> next;
    std::function<void()> previous;
    // To a position in the current track.
    std::function<void(std::chrono::microseconds)> seek;
    std::function<void(RepeatMode)> setRepeat;
    std::function<void(bool)> setShuffle;
    // 0.0 to 1.0.
    std::function<void(double)> setVolume;
    // The playing position now; asked for only when the desktop reads it.
    std::function<std::chrono::microseconds()> position;
    // Brings the window forward.
    std::function<void()> raise;
    std::function<void()> quit;
};

// The desktop's own playback controls: media keys and the system's
// now-playing panel (MPRIS on Linux; the media keys alone on Windows).
// Elsewhere nothing is published.
class SystemMediaControls {
public:
    virtual ~SystemMediaControls() = default;

    // The state shown; the desktop hears only what changed.
    virtual void update(const NowPlaying &nowPlaying) = 0;
    // The position jumped (a seek, a restart) within the current track.
    virtual void seeked(std::chrono::microseconds position) = 0;

    // The implementation for the platform the program runs on.
    static std::unique_ptr<SystemMediaControls> createForPlatform(MediaControlsActions actions);
};

} // namespace orvo
