#pragma once

#include "features/player/domain/media_control.h"
#include "features/player/domain/media_session_enums.h"

#include <QList>

#include <chrono>

namespace orvo {

// The playback state the handler publishes for the player screens.
struct PlaybackState {
    QList<MediaControl> controls;
    QList<MediaAction> systemActions;
    QList<int> compactActionIndices;
    AudioProcessingState processingState = AudioProcessingState::idle;
    bool playing = false;
    std::chrono::microseconds updatePosition{0};
    std::chrono::microseconds bufferedPosition{0};
    double speed = 1.0;
    int queueIndex = -1; // -1: nothing is current

    bool operator==(const PlaybackState &) const = default;
};

} // namespace orvo
