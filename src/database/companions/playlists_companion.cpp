/*
 * Holds partial playlist rows and lists their present fields as SQL columns, for new rows and for
 * changes to some fields.
 */
#include "database/companions/playlists_companion.h"

#include <utility>

namespace orvo {

PlaylistsCompanion PlaylistsCompanion::insert(QString id, QString name)
{
    PlaylistsCompanion companion;
    companion.id = std::move(id);
    companion.name = std::move(name);
    return companion;
}

// With only name set, the result has the single entry "name"; updated_at is not filled in by
// itself.
ColumnValues PlaylistsCompanion::toColumns() const
{
    ColumnValues columns;
    sql::addIfPresent(columns, "id", id);
    sql::addIfPresent(columns, "name", name);
    sql::addIfPresent(columns, "description", description);
    sql::addIfPresent(columns, "is_public", isPublic);
    sql::addIfPresent(columns, "cover_url", coverUrl);
    sql::addIfPresent(columns, "created_at", createdAt);
    sql::addIfPresent(columns, "updated_at", updatedAt);
    return columns;
}

} // namespace orvo
