/*
 * Carries partial artist rows from typed fields to named SQL columns. insert() sets the two
 * required fields, and callers may set more before toColumns() collects them.
 */
#include "database/companions/cached_artists_companion.h"

#include <utility>

namespace orvo {

CachedArtistsCompanion CachedArtistsCompanion::insert(QString id, QString name)
{
    CachedArtistsCompanion companion;
    companion.id = std::move(id);
    companion.name = std::move(name);
    return companion;
}

// An absent field adds no entry, so a write leaves that column unmentioned.
ColumnValues CachedArtistsCompanion::toColumns() const
{
    ColumnValues columns;
    sql::addIfPresent(columns, "id", id);
    sql::addIfPresent(columns, "name", name);
    sql::addIfPresent(columns, "image_url", imageUrl);
    sql::addIfPresent(columns, "genres", genres);
    sql::addIfPresent(columns, "disambiguation", disambiguation);
    sql::addIfPresent(columns, "country", country);
    sql::addIfPresent(columns, "cached_at", cachedAt);
    return columns;
}

} // namespace orvo
