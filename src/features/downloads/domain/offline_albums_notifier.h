/*
 * Binds the shared id set to the "offline_albums" preference key and opens the base class's
 * protected add and remove under album names; ordering, publishing and storing stay in the base.
 */
#pragma once

#include "features/downloads/domain/offline_set_notifier.h"

namespace orvo {

// The albums marked for offline listening.
class OfflineAlbumsNotifier : public OfflineSetNotifier {
public:
    static inline const QString kKey = QStringLiteral("offline_albums");

    explicit OfflineAlbumsNotifier(std::shared_ptr<QSettings> store)
        : OfflineSetNotifier(std::move(store), kKey)
    {
    }

    QCoro::Task<> addAlbum(QString id) { return add(std::move(id)); }
    QCoro::Task<> removeAlbum(QString id) { return remove(std::move(id)); }
};

} // namespace orvo
