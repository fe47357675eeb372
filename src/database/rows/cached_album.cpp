/*
 * Converts a cached_albums row into a CachedAlbum, and that into JSON, readable text or a hash.
 * The column names in fromRow must match the query's, while the JSON and text forms use the member
 * names.
 */
#include "database/rows/cached_album.h"

#include "database/result_row.h"
#include "database/row_text.h"

#include <QHash>

namespace orvo {

// Designated initializers must follow the order of the members in the struct. NULL in a column
// read with text(), integer() or dateTime() throws, so no half-read album is returned.
CachedAlbum CachedAlbum::fromRow(const ResultRow &row)
{
    return {
        .id = row.text("id"),
        .title = row.text("title"),
        .artistId = row.optionalText("artist_id"),
        .artistName = row.optionalText("artist_name"),
        .coverUrl = row.optionalText("cover_url"),
        .releaseDate = row.optionalText("release_date"),
        .trackCount = row.integer("track_count"),
        .genres = row.text("genres"),
        .cachedAt = row.dateTime("cached_at"),
    };
}

// A null optional keeps its key with a JSON null instead of being left out, so the set of keys is
// the same for each album.
QJsonObject CachedAlbum::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("artistId"), rowjson::value(artistId)},
        {QStringLiteral("artistName"), rowjson::value(artistName)},
        {QStringLiteral("coverUrl"), rowjson::value(coverUrl)},
        {QStringLiteral("releaseDate"), rowjson::value(releaseDate)},
        {QStringLiteral("trackCount"), trackCount},
        {QStringLiteral("genres"), genres},
        {QStringLiteral("cachedAt"), rowjson::value(cachedAt)},
    };
}

QString CachedAlbum::toString() const
{
    return RowText("CachedAlbum")
        .field("id", id)
        .field("title", title)
        .field("artistId", artistId)
        .field("artistName", artistName)
        .field("coverUrl", coverUrl)
        .field("releaseDate", releaseDate)
        .field("trackCount", trackCount)
        .field("genres", genres)
        .field("cachedAt", cachedAt)
        .toString();
}

// Covers the same members as the defaulted operator==, so equal albums hash alike. The optionals
// are hashed with hashOptional's default seed of 0, and the caller's seed enters through
// qHashMulti.
size_t qHash(const CachedAlbum &row, size_t seed)
{
    return qHashMulti(seed, row.id, row.title, hashOptional(row.artistId),
                      hashOptional(row.artistName), hashOptional(row.coverUrl),
                      hashOptional(row.releaseDate), row.trackCount, row.genres, row.cachedAt);
}

} // namespace orvo
