/*
 * Serves a list of albums to a view as a flat, one-column model. setAlbums swaps the whole list
 * inside a model reset, and the view then reads it back through rowCount and data, using the names
 * from roleNames. Absent optional fields leave data as empty strings, so a delegate can bind them
 * to text properties directly.
 */
#include "features/albums/presentation/album_list_model.h"

namespace orvo {

int AlbumListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has rows only under the invalid root index; a valid parent is an album, which
    // has no children.
    return parent.isValid() ? 0 : int(albums_.size());
}

QVariant AlbumListModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index that is invalid, out of range or nested, so the at() below gets a row that
    // exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Album &album = albums_.at(index.row());
    switch (role) {
    case AlbumIdRole:
        return album.id;
    case TitleRole:
        return album.title;
    case ArtistIdRole:
        return album.artistId.value_or(QString());
    case ArtistNameRole:
        // Empty stands for "Unknown Artist", which the view shows.
        return album.artistName.value_or(QString());
    case CoverUrlRole:
        return album.coverUrl.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> AlbumListModel::roleNames() const
{
    // A delegate sees a role only under the name given here, so a new role needs an entry here as
    // well as a case in data().
    return {{AlbumIdRole, "albumId"},
            {TitleRole, "title"},
            {ArtistIdRole, "artistId"},
            {ArtistNameRole, "artistName"},
            {CoverUrlRole, "coverUrl"}};
}

void AlbumListModel::setAlbums(const QList<Album> &albums)
{
    // An equal list causes no reset, which would make views rebuild their delegates for nothing.
    if (albums == albums_)
        return;
    // Compared before the assignment, while the old size is still known. Three albums replaced by
    // three others reset the model but do not emit countChanged.
    const bool countChanges = albums.size() != albums_.size();
    beginResetModel();
    albums_ = albums;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

} // namespace orvo
