#pragma once

#include <QCoro/QCoroTask>

#include <memory>

namespace orvo {

class OrvoAudioHandler;
class PlayQueueSaver;
class PlayQueueStore;
class PlayerService;

// Brings the queue of the previous run back once, then keeps the queue
// saved for the next run. Saving starts only after the restore, so that the
// empty queue of a fresh start never overwrites the saved one.
class PlayQueueKeeper {
public:
    PlayQueueKeeper(std::shared_ptr<OrvoAudioHandler> handler,
                    std::shared_ptr<PlayQueueStore> store);
    ~PlayQueueKeeper();
    PlayQueueKeeper(const PlayQueueKeeper &) = delete;
    PlayQueueKeeper &operator=(const PlayQueueKeeper &) = delete;

    // The first call restores through the service and starts saving; later
    // calls do nothing. True when a queue came back.
    QCoro::Task<bool> restoreOnce(std::shared_ptr<PlayerService> service);
    // The account signed out: saving stops, and the next sign-in restores
    // (its own) queue again.
    void stopKeeping();

private:
    std::shared_ptr<OrvoAudioHandler> handler_;
    std::shared_ptr<PlayQueueStore> store_;
    bool started_ = false;
    std::unique_ptr<PlayQueueSaver> saver_;
};

} // namespace orvo
