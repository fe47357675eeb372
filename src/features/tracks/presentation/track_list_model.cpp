/*
 * Exposes a list of tracks to a view through named roles. A new list replaces the old one in a
 * single model reset, and the roles are read from the stored tracks on demand.
 */
#include "features/tracks/presentation/track_list_model.h"

#include "features/player/presentation/track_variant.h"

namespace orvo {

int TrackListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(tracks_.size());
}

QVariant TrackListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Track &track = tracks_.at(index.row());
    switch (role) {
    case TrackRole:
        return trackToVariant(track);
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
        // Shown positions start at 1, so row 0 gives 1.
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

void TrackListModel::setTracks(const QList<Track> &tracks)
{
    if (tracks == tracks_)
        return;
    // Compared before the assignment, which would make the sizes equal. The signal follows the
    // reset, so listeners read the new count.
    const bool countChanges = tracks.size() != tracks_.size();
    beginResetModel();
    tracks_ = tracks;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

} // namespace orvo
