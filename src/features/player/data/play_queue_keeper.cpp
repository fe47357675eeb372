/*
 * Loads the saved queue, hands it to the player service and then creates the saver that writes
 * later changes. started_ lets one restore run until stopKeeping clears it. A failed restore is
 * logged, and saving begins all the same.
 */
#include "features/player/data/play_queue_keeper.h"

#include "core/utils/log_categories.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/data/play_queue_saver.h"
#include "features/player/data/play_queue_store.h"
#include "features/player/data/player_service.h"

#include <QDebug>

namespace orvo {

PlayQueueKeeper::PlayQueueKeeper(std::shared_ptr<OrvoAudioHandler> handler,
                                 std::shared_ptr<PlayQueueStore> store)
    : handler_(std::move(handler)), store_(std::move(store))
{
}

PlayQueueKeeper::~PlayQueueKeeper() = default;

QCoro::Task<bool> PlayQueueKeeper::restoreOnce(std::shared_ptr<PlayerService> service)
{
    if (started_)
        co_return false;
    // Set before the first await, so that a second call made while the queue is loading returns
    // false.
    started_ = true;
    bool restored = false;
    try {
        SavedQueue saved = co_await store_->load();
        if (!saved.tracks.isEmpty()) {
            co_await service->restoreQueue(std::move(saved));
            // restoreQueue may add nothing, so the handler's queue decides.
            restored = !handler_->queue().value().isEmpty();
        }
    } catch (const std::exception &error) {
        qCWarning(playbackLog).noquote()
            << QStringLiteral("[PlayQueueStore] Could not restore the queue: ") +
                   QString::fromUtf8(error.what());
    }
    saver_ = std::make_unique<PlayQueueSaver>(handler_, store_);
    co_return restored;
}

void PlayQueueKeeper::stopKeeping()
{
    saver_.reset();
    started_ = false;
}

} // namespace orvo
