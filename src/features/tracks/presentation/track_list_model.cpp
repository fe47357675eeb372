/*
 * Serves a list of tracks to a QML view as a flat, one-column model. data() answers per role from
 * tracks_, and the row number is computed from the position, not stored. Each mutator brackets its
 * change to tracks_ with the matching begin/end calls, and removals and moves finish by announcing
 * the shifted numbers.
 */
#include "features/tracks/presentation/track_list_model.h"

#include "features/tracks/presentation/track_item.h"

namespace orvo {

int TrackListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a track row, and tracks have no children.
    return parent.isValid() ? 0 : int(tracks_.size());
}

QVariant TrackListModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes with a row outside tracks_ before at() is reached, since at() requires a row
    // in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Track &track = tracks_.at(index.row());
    switch (role) {
    case TrackRole:
        return QVariant::fromValue(TrackItem(track));
    case TrackIdRole:
        return track.id;
    case TitleRole:
        return track.title;
    case ArtistNameRole:
        return track.artistName;
    case CoverUrlRole:
        return track.coverUrl.value_or(QString());
    case DurationMsRole:
        return track.durationMs;
    case NumberRole:
        // Row 0 shows 1; this is why a shift in position needs renumberFrom().
        return index.row() + 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> TrackListModel::roleNames() const
{
    return {{TrackRole, "track"},       {TrackIdRole, "trackId"},
            {TitleRole, "title"},       {ArtistNameRole, "artistName"},
            {CoverUrlRole, "coverUrl"}, {DurationMsRole, "durationMs"},
            {NumberRole, "number"}};
}

void TrackListModel::setTracks(QList<Track> tracks)
{
    if (tracks == tracks_)
        return;
    // Compared before the assignment below replaces the old list.
    const bool countChanges = tracks.size() != tracks_.size();
    beginResetModel();
    tracks_ = std::move(tracks);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void TrackListModel::removeAt(int row)
{
    if (row < 0 || row >= tracks_.size())
        return;
    beginRemoveRows({}, row, row);
    tracks_.removeAt(row);
    endRemoveRows();
    emit countChanged();
    // The next track has moved up into `row`; after removing the last row nothing is left to
    // renumber.
    renumberFrom(row);
}

void TrackListModel::move(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= tracks_.size() || to >= tracks_.size())
        return;
    // beginMoveRows counts the destination before the row is taken out.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // Here `to` is the final position: [A,B,C,D] with move(0, 2) becomes [B,C,A,D], while
    // beginMoveRows was given 3.
    tracks_.move(from, to);
    endMoveRows();
    // Rows above the smaller index keep their number.
    renumberFrom(std::min(from, to));
}

void TrackListModel::renumberFrom(int first)
{
    if (first < tracks_.size())
        emit dataChanged(index(first), index(int(tracks_.size()) - 1), {NumberRole});
}

} // namespace orvo
