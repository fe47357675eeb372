/*
 * Builds the two offline-mark notifiers on the settings store taken from
 * sharedPreferencesProvider. Both sets share that store and stay apart only through the preference
 * key that each notifier class passes to its base.
 */
#include "features/downloads/domain/offline_collections_providers.h"

#include "core/providers/app_providers.h"

namespace orvo {

const graph::StateNotifierProvider<OfflineAlbumsNotifier> offlineAlbumsProvider(
    [](graph::Ref &ref) {
        return std::make_shared<OfflineAlbumsNotifier>(ref.watch(sharedPreferencesProvider));
    },
    {.name = "offlineAlbumsProvider"});

const graph::StateNotifierProvider<OfflinePlaylistsNotifier> offlinePlaylistsProvider(
    [](graph::Ref &ref) {
        return std::make_shared<OfflinePlaylistsNotifier>(ref.watch(sharedPreferencesProvider));
    },
    {.name = "offlinePlaylistsProvider"});

} // namespace orvo
