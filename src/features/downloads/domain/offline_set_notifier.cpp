/*
 * Reads the starting list from settings, then sends both kinds of change down one path: copy the
 * state, edit the copy, publish it, write it.
 */
#include "features/downloads/domain/offline_set_notifier.h"

#include "core/providers/preference_writes.h"

namespace orvo {

namespace {
QStringList loadIds(QSettings &store, const QString &key)
{
    QStringList ids = store.value(key).toStringList();
    // Keeps the first of each repeated id, so a stored [a, b, a] loads as [a, b].
    ids.removeDuplicates();
    return ids;
}
} // namespace

// The base is initialized first, so loadIds still sees the store and key before they are moved
// into members.
OfflineSetNotifier::OfflineSetNotifier(std::shared_ptr<QSettings> store, QString key)
    : StateNotifier(loadIds(*store, key)), store_(std::move(store)), key_(std::move(key))
{
}

QCoro::Task<> OfflineSetNotifier::add(QString id)
{
    QStringList ids = state();
    if (!ids.contains(id))
        ids.append(id);
    co_await publishAndStore(std::move(ids));
}

QCoro::Task<> OfflineSetNotifier::remove(QString id)
{
    QStringList ids = state();
    ids.removeAll(id);
    co_await publishAndStore(std::move(ids));
}

QCoro::Task<> OfflineSetNotifier::publishAndStore(QStringList ids)
{
    setState(ids);
    writePreference(*store_, key_, ids);
    co_return;
}

} // namespace orvo
