/*
 * Converts a cached_tracks row into a CachedTrack and that into JSON, readable text or a hash.
 * Reading goes through ResultRow, so the same code serves a plain query and a join whose track
 * columns carry a prefix. The result owns its values and needs neither the row nor the statement
 * afterwards.
 */
#include "database/rows/cached_track.h"

#include "database/result_row.h"
#include "database/row_text.h"

#include <QHash>

namespace orvo {

// The fields are read in the order written, which is quickest when the query returns its columns
// in that order too, as each search starts after the last hit. When the ColumnIndex shares
// repeated texts, tracks of one album get the same artist, album and cover strings here. A track
// may lack its artist, album, cover, stream, ISRC and local file, but not its title, duration or
// genres.
CachedTrack CachedTrack::fromRow(const ResultRow &row)
{
    return {
        .id = row.text("id"),
        .title = row.text("title"),
        .artistId = row.optionalText("artist_id"),
        .artistName = row.optionalText("artist_name"),
        .albumId = row.optionalText("album_id"),
        .albumTitle = row.optionalText("album_title"),
        .durationMs = row.integer("duration_ms"),
        .coverUrl = row.optionalText("cover_url"),
        .streamUrl = row.optionalText("stream_url"),
        .isrc = row.optionalText("isrc"),
        .localFilePath = row.optionalText("local_file_path"),
        .genres = row.text("genres"),
        .cachedAt = row.dateTime("cached_at"),
    };
}

// The object has 13 keys for each track, since absent values are written as JSON null. The
// duration goes in as the stored number, with no conversion.
QJsonObject CachedTrack::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("artistId"), rowjson::value(artistId)},
        {QStringLiteral("artistName"), rowjson::value(artistName)},
        {QStringLiteral("albumId"), rowjson::value(albumId)},
        {QStringLiteral("albumTitle"), rowjson::value(albumTitle)},
        {QStringLiteral("durationMs"), durationMs},
        {QStringLiteral("coverUrl"), rowjson::value(coverUrl)},
        {QStringLiteral("streamUrl"), rowjson::value(streamUrl)},
        {QStringLiteral("isrc"), rowjson::value(isrc)},
        {QStringLiteral("localFilePath"), rowjson::value(localFilePath)},
        {QStringLiteral("genres"), genres},
        {QStringLiteral("cachedAt"), rowjson::value(cachedAt)},
    };
}

QString CachedTrack::toString() const
{
    return RowText("CachedTrack")
        .field("id", id)
        .field("title", title)
        .field("artistId", artistId)
        .field("artistName", artistName)
        .field("albumId", albumId)
        .field("albumTitle", albumTitle)
        .field("durationMs", durationMs)
        .field("coverUrl", coverUrl)
        .field("streamUrl", streamUrl)
        .field("isrc", isrc)
        .field("localFilePath", localFilePath)
        .field("genres", genres)
        .field("cachedAt", cachedAt)
        .toString();
}

// Hashes the contents of the strings, so it makes no difference whether two tracks share a string
// or hold separate copies.
size_t qHash(const CachedTrack &row, size_t seed)
{
    return qHashMulti(seed, row.id, row.title, hashOptional(row.artistId),
                      hashOptional(row.artistName), hashOptional(row.albumId),
                      hashOptional(row.albumTitle), row.durationMs, hashOptional(row.coverUrl),
                      hashOptional(row.streamUrl), hashOptional(row.isrc),
                      hashOptional(row.localFilePath), row.genres, row.cachedAt);
}

} // namespace orvo
