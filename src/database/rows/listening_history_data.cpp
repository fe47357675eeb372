/*
 * Maps a listening_history row to a ListeningHistoryData and on to JSON, readable text and a hash.
 * The row holds its own title, artist and cover next to the track id, so these forms need no look
 * at the tracks.
 */
#include "database/rows/listening_history_data.h"

#include "database/result_row.h"
#include "database/row_text.h"

#include <QHash>

namespace orvo {

// The id is an integer here, unlike the text ids of albums, artists and tracks. Title, artist and
// cover may be NULL, while the track id, genres, time and duration must not be.
ListeningHistoryData ListeningHistoryData::fromRow(const ResultRow &row)
{
    return {
        .id = row.integer("id"),
        .trackId = row.text("track_id"),
        .trackTitle = row.optionalText("track_title"),
        .artistName = row.optionalText("artist_name"),
        .coverUrl = row.optionalText("cover_url"),
        .genres = row.text("genres"),
        .listenedAt = row.dateTime("listened_at"),
        .durationListenedMs = row.integer("duration_listened_ms"),
    };
}

// listenedAt becomes a number of milliseconds since the epoch, while durationListenedMs is a
// length of time and passes through unchanged.
QJsonObject ListeningHistoryData::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("trackId"), trackId},
        {QStringLiteral("trackTitle"), rowjson::value(trackTitle)},
        {QStringLiteral("artistName"), rowjson::value(artistName)},
        {QStringLiteral("coverUrl"), rowjson::value(coverUrl)},
        {QStringLiteral("genres"), genres},
        {QStringLiteral("listenedAt"), rowjson::value(listenedAt)},
        {QStringLiteral("durationListenedMs"), durationListenedMs},
    };
}

QString ListeningHistoryData::toString() const
{
    return RowText("ListeningHistoryData")
        .field("id", id)
        .field("trackId", trackId)
        .field("trackTitle", trackTitle)
        .field("artistName", artistName)
        .field("coverUrl", coverUrl)
        .field("genres", genres)
        .field("listenedAt", listenedAt)
        .field("durationListenedMs", durationListenedMs)
        .toString();
}

// The id is part of both the hash and the comparison, so two listens to one track that agree in
// all but the id remain different rows.
size_t qHash(const ListeningHistoryData &row, size_t seed)
{
    return qHashMulti(seed, row.id, row.trackId, hashOptional(row.trackTitle),
                      hashOptional(row.artistName), hashOptional(row.coverUrl), row.genres,
                      row.listenedAt, row.durationListenedMs);
}

} // namespace orvo
