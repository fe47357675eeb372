/*
 * Serves a list of tracks to a view, one row per track, and announces each change with the
 * matching Qt model calls, so views can follow it. A track becomes a variant only when its role is
 * read.
 */
#include "features/playlists/presentation/playlist_track_list_model.h"

#include "features/player/presentation/track_variant.h"

namespace orvo {

int PlaylistTrackListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a track, which has no children.
    return parent.isValid() ? 0 : int(tracks_.size());
}

QVariant PlaylistTrackListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Track &track = tracks_.at(index.row());
    switch (role) {
    case TrackRole:
        return trackToVariant(track);
    case TrackIdRole:
        return track.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlaylistTrackListModel::roleNames() const
{
    return {{TrackRole, "track"}, {TrackIdRole, "trackId"}};
}

void PlaylistTrackListModel::setTracks(QList<Track> tracks)
{
    // An equal list causes no reset, which would make views rebuild their rows.
    if (tracks == tracks_)
        return;
    const bool countChanges = tracks.size() != tracks_.size();
    beginResetModel();
    tracks_ = std::move(tracks);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void PlaylistTrackListModel::removeAt(int row)
{
    if (row < 0 || row >= tracks_.size())
        return;
    beginRemoveRows({}, row, row);
    tracks_.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

void PlaylistTrackListModel::move(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= tracks_.size() || to >= tracks_.size())
        return;
    // beginMoveRows counts the destination before the row is taken out.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // QList::move takes the final index: moving row 1 to 3 passes 3 here, but 4 to beginMoveRows.
    tracks_.move(from, to);
    endMoveRows();
}

} // namespace orvo
