/*
 * Wires up the saving and restoring of the play queue. The keeper joins the audio handler to a
 * store built on the database and the preferences, and the restore provider runs the keeper once a
 * user is signed in.
 */
#include "features/player/presentation/play_queue_providers.h"

#include "features/auth/domain/auth_state_provider.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/presentation/player_providers.h"

namespace orvo {

const graph::Provider<std::shared_ptr<PlayQueueStore>> playQueueStoreProvider(
    [](graph::Ref &ref) {
        return std::make_shared<PlayQueueStore>(ref.watch(appDatabaseProvider),
                                                ref.watch(sharedPreferencesProvider));
    },
    {.name = "playQueueStoreProvider"});

const graph::Provider<std::shared_ptr<PlayQueueKeeper>> playQueueKeeperProvider(
    [](graph::Ref &ref) {
        return std::make_shared<PlayQueueKeeper>(ref.watch(audioHandlerProvider),
                                                 ref.watch(playQueueStoreProvider));
    },
    {.name = "playQueueKeeperProvider"});

const graph::FutureProvider<bool> queueRestoreProvider(
    [](graph::Ref ref) -> QCoro::Task<bool> {
        // Watched, so that signing in or out runs this body again; the providers below are only
        // read.
        if (!ref.watch(authStateProvider))
            co_return false;
        const std::shared_ptr<PlayQueueKeeper> keeper = ref.read(playQueueKeeperProvider);
        const bool restored = co_await keeper->restoreOnce(ref.read(playerServiceProvider));
        // The run may have been dropped during the await, so ref is used only while mounted. The
        // controls keep their own shuffle flag, which has to be brought in line with the
        // handler's.
        if (restored && ref.mounted())
            ref.readNotifier(shuffleModeProvider)
                ->setState(ref.read(audioHandlerProvider)->shuffleEnabled());
        co_return restored;
    },
    {.name = "queueRestoreProvider"});

} // namespace orvo
