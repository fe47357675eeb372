/*
 * Prepares partial track rows for writing. insert() starts a row with its required fields, further
 * fields are assigned directly, and toColumns() gathers whatever is present under the SQL names.
 */
#include "database/companions/cached_tracks_companion.h"

#include <utility>

namespace orvo {

CachedTracksCompanion CachedTracksCompanion::insert(QString id, QString title)
{
    CachedTracksCompanion companion;
    companion.id = std::move(id);
    companion.title = std::move(title);
    return companion;
}

// Setting localFilePath to a present nullopt is not the same as leaving it absent: the first lists
// local_file_path with no text, the second omits the column.
ColumnValues CachedTracksCompanion::toColumns() const
{
    ColumnValues columns;
    sql::addIfPresent(columns, "id", id);
    sql::addIfPresent(columns, "title", title);
    sql::addIfPresent(columns, "artist_id", artistId);
    sql::addIfPresent(columns, "artist_name", artistName);
    sql::addIfPresent(columns, "album_id", albumId);
    sql::addIfPresent(columns, "album_title", albumTitle);
    sql::addIfPresent(columns, "duration_ms", durationMs);
    sql::addIfPresent(columns, "cover_url", coverUrl);
    sql::addIfPresent(columns, "stream_url", streamUrl);
    sql::addIfPresent(columns, "isrc", isrc);
    sql::addIfPresent(columns, "local_file_path", localFilePath);
    sql::addIfPresent(columns, "genres", genres);
    sql::addIfPresent(columns, "cached_at", cachedAt);
    return columns;
}

} // namespace orvo
