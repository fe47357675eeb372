#pragma once

#include "features/player/domain/media_session_enums.h"

#include <QString>

namespace orvo {

// A button of the media controls: the action it triggers and its label.
struct MediaControl {
    MediaAction action = MediaAction::play;
    QString label;

    bool operator==(const MediaControl &) const = default;

    static MediaControl skipToPrevious()
    {
        return {MediaAction::skipToPrevious, QStringLiteral("Previous")};
    }
    static MediaControl pause() { return {MediaAction::pause, QStringLiteral("Pause")}; }
    static MediaControl play() { return {MediaAction::play, QStringLiteral("Play")}; }
    static MediaControl stop() { return {MediaAction::stop, QStringLiteral("Stop")}; }
    static MediaControl skipToNext() { return {MediaAction::skipToNext, QStringLiteral("Next")}; }
};

} // namespace orvo
