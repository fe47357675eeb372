#pragma once

#include "core/graph/graph.h"
#include "features/player/data/play_queue_keeper.h"
#include "features/player/data/play_queue_store.h"

#include <memory>

namespace orvo {

extern const graph::Provider<std::shared_ptr<PlayQueueStore>> playQueueStoreProvider;
extern const graph::Provider<std::shared_ptr<PlayQueueKeeper>> playQueueKeeperProvider;
// Once signed in: the previous run's queue comes back paused (true when
// one did), and from then on the queue is kept for the next run. Keep it
// listened to for the whole run.
extern const graph::FutureProvider<bool> queueRestoreProvider;

} // namespace orvo
