/*
 * Converts a queue_items row into a QueueItemEntry and that into JSON, readable text or a hash.
 */
#include "database/rows/queue_item_entry.h"

#include "database/result_row.h"
#include "database/row_text.h"

#include <QHash>

namespace orvo {

// trackData is taken as plain text and not parsed, so malformed contents do not fail here.
QueueItemEntry QueueItemEntry::fromRow(const ResultRow &row)
{
    return {
        .id = row.integer("id"),
        .trackId = row.text("track_id"),
        .trackData = row.text("track_data"),
        .position = row.integer("position"),
    };
}

// trackData goes in as a JSON string, not as a nested object, so a reader has to parse it
// separately.
QJsonObject QueueItemEntry::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("trackId"), trackId},
        {QStringLiteral("trackData"), trackData},
        {QStringLiteral("position"), position},
    };
}

QString QueueItemEntry::toString() const
{
    return RowText("QueueItemEntry")
        .field("id", id)
        .field("trackId", trackId)
        .field("trackData", trackData)
        .field("position", position)
        .toString();
}

size_t qHash(const QueueItemEntry &row, size_t seed)
{
    return qHashMulti(seed, row.id, row.trackId, row.trackData, row.position);
}

} // namespace orvo
