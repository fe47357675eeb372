/*
 * Builds partial album rows and turns them into column lists for SQL. Fields set by insert() or by
 * the caller reach the list; the others are skipped.
 */
#include "database/companions/cached_albums_companion.h"

#include <utility>

namespace orvo {

CachedAlbumsCompanion CachedAlbumsCompanion::insert(QString id, QString title)
{
    CachedAlbumsCompanion companion;
    companion.id = std::move(id);
    companion.title = std::move(title);
    return companion;
}

// For the optional text fields, absent means the column is left out, while a present nullopt is
// still a value to write.
ColumnValues CachedAlbumsCompanion::toColumns() const
{
    ColumnValues columns;
    sql::addIfPresent(columns, "id", id);
    sql::addIfPresent(columns, "title", title);
    sql::addIfPresent(columns, "artist_id", artistId);
    sql::addIfPresent(columns, "artist_name", artistName);
    sql::addIfPresent(columns, "cover_url", coverUrl);
    sql::addIfPresent(columns, "release_date", releaseDate);
    sql::addIfPresent(columns, "track_count", trackCount);
    sql::addIfPresent(columns, "genres", genres);
    sql::addIfPresent(columns, "cached_at", cachedAt);
    return columns;
}

} // namespace orvo
