/*
 * Converts a playlists row into a PlaylistRow, and that into JSON, readable text or a hash. It
 * holds the playlist's own fields only, not its tracks.
 */
#include "database/rows/playlist_row.h"

#include "database/result_row.h"
#include "database/row_text.h"

#include <QHash>

namespace orvo {

// is_public is stored as an integer and any value but 0 reads as true, so rows holding 1 and 2
// there give equal members. Only the description and the cover may be NULL.
PlaylistRow PlaylistRow::fromRow(const ResultRow &row)
{
    return {
        .id = row.text("id"),
        .name = row.text("name"),
        .description = row.optionalText("description"),
        .isPublic = row.boolean("is_public"),
        .coverUrl = row.optionalText("cover_url"),
        .createdAt = row.dateTime("created_at"),
        .updatedAt = row.dateTime("updated_at"),
    };
}

// isPublic is written as a JSON boolean, not as the stored number.
QJsonObject PlaylistRow::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), rowjson::value(description)},
        {QStringLiteral("isPublic"), isPublic},
        {QStringLiteral("coverUrl"), rowjson::value(coverUrl)},
        {QStringLiteral("createdAt"), rowjson::value(createdAt)},
        {QStringLiteral("updatedAt"), rowjson::value(updatedAt)},
    };
}

QString PlaylistRow::toString() const
{
    return RowText("PlaylistRow")
        .field("id", id)
        .field("name", name)
        .field("description", description)
        .field("isPublic", isPublic)
        .field("coverUrl", coverUrl)
        .field("createdAt", createdAt)
        .field("updatedAt", updatedAt)
        .toString();
}

// Both times count, so a playlist with a changed updatedAt is no longer equal to its earlier copy.
size_t qHash(const PlaylistRow &row, size_t seed)
{
    return qHashMulti(seed, row.id, row.name, hashOptional(row.description), row.isPublic,
                      hashOptional(row.coverUrl), row.createdAt, row.updatedAt);
}

} // namespace orvo
