/*
 * Binds the shared id set to the "offline_playlists" preference key, which must differ from the
 * albums' key because both sets live in one store, and opens add and remove under playlist names.
 */
#pragma once

#include "features/downloads/domain/offline_set_notifier.h"

namespace orvo {

// The playlists marked for offline listening.
class OfflinePlaylistsNotifier : public OfflineSetNotifier {
public:
    static inline const QString kKey = QStringLiteral("offline_playlists");

    explicit OfflinePlaylistsNotifier(std::shared_ptr<QSettings> store)
        : OfflineSetNotifier(std::move(store), kKey)
    {
    }

    QCoro::Task<> addPlaylist(QString id) { return add(std::move(id)); }
    QCoro::Task<> removePlaylist(QString id) { return remove(std::move(id)); }
};

} // namespace orvo
