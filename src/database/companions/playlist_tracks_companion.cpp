/*
 * Describes a track's place in a playlist as a partial row, from typed fields to SQL columns.
 */
#include "database/companions/playlist_tracks_companion.h"

#include <utility>

namespace orvo {

// Position is required along with both ids; addedAt stays absent unless the caller sets it
// afterwards.
PlaylistTracksCompanion PlaylistTracksCompanion::insert(QString playlistId, QString trackId,
                                                        qint64 position)
{
    PlaylistTracksCompanion companion;
    companion.playlistId = std::move(playlistId);
    companion.trackId = std::move(trackId);
    companion.position = position;
    return companion;
}

ColumnValues PlaylistTracksCompanion::toColumns() const
{
    ColumnValues columns;
    sql::addIfPresent(columns, "playlist_id", playlistId);
    sql::addIfPresent(columns, "track_id", trackId);
    sql::addIfPresent(columns, "position", position);
    sql::addIfPresent(columns, "added_at", addedAt);
    return columns;
}

} // namespace orvo
