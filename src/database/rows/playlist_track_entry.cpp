/*
 * Converts a playlist_tracks row, which ties a track to a playlist at a position, into a
 * PlaylistTrackEntry and its JSON, text and hash forms.
 */
#include "database/rows/playlist_track_entry.h"

#include "database/result_row.h"
#include "database/row_text.h"

#include <QHash>

namespace orvo {

// None of the four columns may be NULL: the first one found so throws.
PlaylistTrackEntry PlaylistTrackEntry::fromRow(const ResultRow &row)
{
    return {
        .playlistId = row.text("playlist_id"),
        .trackId = row.text("track_id"),
        .position = row.integer("position"),
        .addedAt = row.dateTime("added_at"),
    };
}

QJsonObject PlaylistTrackEntry::toJson() const
{
    return {
        {QStringLiteral("playlistId"), playlistId},
        {QStringLiteral("trackId"), trackId},
        {QStringLiteral("position"), position},
        {QStringLiteral("addedAt"), rowjson::value(addedAt)},
    };
}

QString PlaylistTrackEntry::toString() const
{
    return RowText("PlaylistTrackEntry")
        .field("playlistId", playlistId)
        .field("trackId", trackId)
        .field("position", position)
        .field("addedAt", addedAt)
        .toString();
}

// No member is optional, so all go in directly. The position counts: one track at positions 2 and
// 5 of a playlist gives two different entries.
size_t qHash(const PlaylistTrackEntry &row, size_t seed)
{
    return qHashMulti(seed, row.playlistId, row.trackId, row.position, row.addedAt);
}

} // namespace orvo
