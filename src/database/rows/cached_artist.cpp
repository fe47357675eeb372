/*
 * Carries an artist from a cached_artists row to a CachedArtist and on to its JSON, text and hash
 * forms. Each form lists the members itself, so a new member has to be added to each of them.
 */
#include "database/rows/cached_artist.h"

#include "database/result_row.h"
#include "database/row_text.h"

#include <QHash>

namespace orvo {

// Only the image, disambiguation and country may be NULL. The id, name, genres and cache time must
// hold a value, or the read throws DatabaseError.
CachedArtist CachedArtist::fromRow(const ResultRow &row)
{
    return {
        .id = row.text("id"),
        .name = row.text("name"),
        .imageUrl = row.optionalText("image_url"),
        .genres = row.text("genres"),
        .disambiguation = row.optionalText("disambiguation"),
        .country = row.optionalText("country"),
        .cachedAt = row.dateTime("cached_at"),
    };
}

// rowjson::value turns the optionals into a string or JSON null, and the date-time into a number.
QJsonObject CachedArtist::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("imageUrl"), rowjson::value(imageUrl)},
        {QStringLiteral("genres"), genres},
        {QStringLiteral("disambiguation"), rowjson::value(disambiguation)},
        {QStringLiteral("country"), rowjson::value(country)},
        {QStringLiteral("cachedAt"), rowjson::value(cachedAt)},
    };
}

QString CachedArtist::toString() const
{
    return RowText("CachedArtist")
        .field("id", id)
        .field("name", name)
        .field("imageUrl", imageUrl)
        .field("genres", genres)
        .field("disambiguation", disambiguation)
        .field("country", country)
        .field("cachedAt", cachedAt)
        .toString();
}

// A member left out here would not break the rule that equal artists hash alike, but artists
// differing only in it would collide.
size_t qHash(const CachedArtist &row, size_t seed)
{
    return qHashMulti(seed, row.id, row.name, hashOptional(row.imageUrl), row.genres,
                      hashOptional(row.disambiguation), hashOptional(row.country), row.cachedAt);
}

} // namespace orvo
