/*
 * Flattens one search answer into a single list of rows and answers the view's role queries from
 * it. setResults builds the rows, each holding only a section kind and an index into that
 * section's list in results_; data and trackAt follow the index back to the item. rows_ and
 * results_ therefore have to change together, inside one model reset. A role that an item has no
 * value for falls through to a default of a fitting type.
 */
#include "features/search/presentation/search_results_model.h"

#include "features/tracks/presentation/track_item.h"

namespace orvo {

namespace {
QString kindName(EntityType type)
{
    switch (type) {
    case EntityType::track:
        return QStringLiteral("track");
    case EntityType::album:
        return QStringLiteral("album");
    case EntityType::artist:
        return QStringLiteral("artist");
    case EntityType::playlist:
        return QStringLiteral("playlist");
    }
    // Reached only by a value outside the four kinds. With no default label above, a compiler can
    // warn when a new kind is left out.
    return {};
}
// Every row answers every role of this model, so that list delegates can
// require them all.
QVariant emptyValue(int role)
{
    // An artist row asked for the track count gives 0, and asked for the artist name gives an
    // empty string.
    switch (role) {
    case SearchResultsModel::TrackCountRole:
        return 0;
    case SearchResultsModel::IsPublicRole:
        return false;
    case SearchResultsModel::TrackRole:
        return QVariant::fromValue(TrackItem());
    default:
        // Qt's own roles (size hints, decorations...) have no value here.
        return role >= Qt::UserRole ? QVariant(QString()) : QVariant();
    }
}
} // namespace

// The list is flat, so a valid parent, which is itself a row, has no children.
int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // Turns away indexes that are invalid, out of range or from another model, which keeps the
    // rows_.at() below within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = rows_.at(index.row());
    // A heading differs from its items only here: its section role still names the kind it
    // introduces.
    if (role == RowKindRole)
        return row.item < 0 ? QStringLiteral("heading") : kindName(row.section);
    if (role == SectionRole)
        return kindName(row.section);
    // Has to come before the switch: a heading's item is -1, which is no position in any of the
    // lists.
    if (row.item < 0)
        return emptyValue(role);
    switch (row.section) {
    case EntityType::track: {
        const Track &track = results_.tracks.at(row.item);
        switch (role) {
        case ItemIdRole:
            return track.id;
        case TitleRole:
            return track.title;
        case ArtistNameRole:
            return track.artistName;
        case ArtistIdRole:
            return track.artistId;
        case ImageUrlRole:
            return track.coverUrl.value_or(QString());
        case TrackRole:
            return QVariant::fromValue(TrackItem(track));
        }
        break;
    }
    case EntityType::album: {
        const Album &album = results_.albums.at(row.item);
        switch (role) {
        case ItemIdRole:
            return album.id;
        case TitleRole:
            return album.title;
        case ArtistNameRole:
            return album.artistName.value_or(QString());
        case ArtistIdRole:
            return album.artistId.value_or(QString());
        case ImageUrlRole:
            return album.coverUrl.value_or(QString());
        }
        break;
    }
    case EntityType::artist: {
        const Artist &artist = results_.artists.at(row.item);
        switch (role) {
        case ItemIdRole:
            return artist.id;
        case TitleRole:
            return artist.name;
        case ImageUrlRole:
            return artist.imageUrl.value_or(QString());
        }
        break;
    }
    case EntityType::playlist: {
        const Playlist &playlist = results_.playlists.at(row.item);
        switch (role) {
        case ItemIdRole:
            return playlist.id;
        case TitleRole:
            return playlist.name;
        case TrackCountRole:
            return playlist.trackCount;
        case IsPublicRole:
            return playlist.isPublic;
        }
        break;
    }
    }
    // Items end here for roles their kind does not carry, as do Qt's built-in roles.
    return emptyValue(role);
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    // These names are what QML delegates bind to, so renaming one here means renaming it in the
    // delegates too.
    return {{RowKindRole, "rowKind"},   {SectionRole, "section"},       {ItemIdRole, "itemId"},
            {TitleRole, "title"},       {ArtistNameRole, "artistName"}, {ArtistIdRole, "artistId"},
            {ImageUrlRole, "imageUrl"}, {TrackCountRole, "trackCount"}, {IsPublicRole, "isPublic"},
            {TrackRole, "track"}};
}

// Two tracks and one album without a filter give {track,-1}, {track,0}, {track,1}, {album,-1},
// {album,0}; row 4 then reads albums.at(0). The playlists are compared on their own below because
// the equality of SearchResults leaves them out.
void SearchResultsModel::setResults(const SearchResults &results, std::optional<EntityType> filter)
{
    QList<Row> rows;
    // Skipping empty and filtered-out sections here means a heading never stands without items
    // under it.
    const auto addSection = [&](EntityType kind, qsizetype count) {
        if (count == 0 || (filter && *filter != kind))
            return;
        rows.append({kind, -1});
        for (int i = 0; i < count; ++i)
            rows.append({kind, i});
    };
    addSection(EntityType::track, results.tracks.size());
    addSection(EntityType::album, results.albums.size());
    addSection(EntityType::artist, results.artists.size());
    addSection(EntityType::playlist, results.playlists.size());

    // The same answer again (a refresh) keeps the rows and the scroll.
    if (rows == rows_ && results == results_ && results.playlists == results_.playlists)
        return;
    // Worked out before rows_ is replaced, since the old size is gone afterwards. The signal
    // itself waits until the reset has ended, so a handler reads the new count.
    const bool countChanges = rows.size() != rows_.size();
    beginResetModel();
    results_ = results;
    rows_ = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

// The row number can come straight from QML, so out-of-range rows, headings and rows of other
// kinds all give no track instead of failing.
std::optional<Track> SearchResultsModel::trackAt(int row) const
{
    if (row < 0 || row >= rows_.size())
        return std::nullopt;
    const Row &r = rows_.at(row);
    if (r.section != EntityType::track || r.item < 0)
        return std::nullopt;
    return results_.tracks.at(r.item);
}

} // namespace orvo
