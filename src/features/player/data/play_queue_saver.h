#pragma once

#include "core/async/subscription.h"
#include "features/tracks/domain/track.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace orvo {

class OrvoAudioHandler;
class PlayQueueStore;

// Writes the handler's queue to its store whenever the queue or the current
// item changes, and the position when playback pauses, a new item starts or
// the program quits; never on every position tick.
class PlayQueueSaver {
public:
    PlayQueueSaver(std::shared_ptr<OrvoAudioHandler> handler,
                   std::shared_ptr<PlayQueueStore> store);
    ~PlayQueueSaver();
    PlayQueueSaver(const PlayQueueSaver &) = delete;
    PlayQueueSaver &operator=(const PlayQueueSaver &) = delete;

    // Writes the current position now.
    void savePosition();

private:
    void scheduleSave();
    void saveNow();
    QList<Track> queuedTracks() const;
    void saveTracksIfChanged();
    void saveCursor();

    std::shared_ptr<OrvoAudioHandler> handler_;
    std::shared_ptr<PlayQueueStore> store_;
    std::optional<QList<Track>> savedTracks_;
    std::optional<QString> currentId_;
    bool savePending_ = false;
    bool ignoreChanges_ = false;
    std::vector<Subscription> subscriptions_;
    QObject context_;
};

} // namespace orvo
