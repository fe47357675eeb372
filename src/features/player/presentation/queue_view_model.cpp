/*
 * Mirrors two providers, the queue and the current track, into a list model with one row per queue
 * item. A nested watcher receives both values and passes them to setItems and setCurrentId, which
 * compare before they signal, so an unchanged value causes no work in the views. Row actions go
 * the other way, to the player service, and leave items_ alone: the rows change when the queue
 * provider delivers the new queue.
 */
#include "features/player/presentation/queue_view_model.h"

#include "core/async/detached.h"
#include "core/graph/provider_scope.h"
#include "features/player/domain/media_item_track.h"
#include "features/player/player_providers.h"
#include "features/tracks/presentation/track_item.h"

namespace orvo {

// A list model cannot also be a GraphViewModel; this holds its watches.
class QueueViewModel::Watcher : public graph::GraphViewModel {
public:
    Watcher(graph::ProviderContainer &container, QueueViewModel *model)
        : GraphViewModel(container, model)
    {
        watch(queueProvider, [model](const graph::AsyncValue<QList<MediaItem>> &queue) {
            const PageState state = pageStateOf(queue);
            if (state != model->state_) {
                model->state_ = state;
                emit model->pageStateChanged();
            }
            // Only a Ready state has its value read; in other states the previous rows stay in the
            // model.
            if (state.status == PageState::Ready)
                model->setItems(*queue.value());
        });
        watch(currentTrackProvider, [model](const std::optional<Track> &track) {
            model->setCurrentId(track ? track->id : QString());
        });
    }
};

QueueViewModel::QueueViewModel(QObject *parent)
    : QueueViewModel(graph::ProviderScope::current(), parent)
{
}

QueueViewModel::QueueViewModel(graph::ProviderContainer &container, QObject *parent)
    : QAbstractListModel(parent), container_(&container)
{
    // Last: the first values arrive at once and need every member.
    new Watcher(container, this);
}

int QueueViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant QueueViewModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MediaItem &item = items_.at(index.row());
    switch (role) {
    case TrackRole:
        return QVariant::fromValue(TrackItem(trackFromMediaItem(item)));
    case IsPlayingRole:
        // Compared by id, so a track queued twice is marked as playing in both of its rows.
        return item.id == currentId_;
    default:
        return {};
    }
}

QHash<int, QByteArray> QueueViewModel::roleNames() const
{
    return {{TrackRole, "track"}, {IsPlayingRole, "isPlaying"}};
}

void QueueViewModel::setItems(QList<MediaItem> items)
{
    if (items == items_)
        return;
    // Taken before the move, while both sizes are known. Three items replaced by three others
    // reset the rows without a countChanged.
    const bool countChanges = items.size() != items_.size();
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void QueueViewModel::setCurrentId(const QString &id)
{
    if (id == currentId_)
        return;
    currentId_ = id;
    // The old and the new playing row both change, so the whole range is announced, but for one
    // role only. An empty list has no first or last index to name.
    if (!items_.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {IsPlayingRole});
}

void QueueViewModel::removeAt(int row)
{
    if (row < 0 || row >= count())
        return;
    // The detached work reports nothing back to the row; the item is looked up now, while the row
    // number still fits items_.
    runDetached(container_->read(playerServiceProvider)->removeFromQueue(items_.at(row)),
                QStringLiteral("Player"), QStringLiteral("removeFromQueue"));
}

void QueueViewModel::playAt(int row)
{
    if (row < 0 || row >= count())
        return;
    runDetached(container_->read(playerServiceProvider)->skipToQueueItem(items_.at(row)),
                QStringLiteral("Player"), QStringLiteral("skipToQueueItem"));
}

void QueueViewModel::clearQueue()
{
    runDetached(container_->read(playerServiceProvider)->clearQueue(), QStringLiteral("Player"),
                QStringLiteral("clearQueue"));
}

} // namespace orvo
