#pragma once

namespace orvo {

// What the published playback state says the player is doing.
enum class AudioProcessingState { idle, loading, buffering, ready, completed, error };

// The operations a media control or a system action stands for.
enum class MediaAction {
    stop,
    pause,
    play,
    skipToPrevious,
    skipToNext,
    seek,
    seekForward,
    seekBackward
};

// Repeat and shuffle as the player service requests them; the handler decides
// by these values (see OrvoAudioHandler::setRepeatMode and setShuffleMode).
enum class AudioServiceRepeatMode { none, one, all, group };
enum class AudioServiceShuffleMode { none, all, group };

} // namespace orvo
