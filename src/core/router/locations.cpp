/*
 * Builds paths for the album, artist and playlist routes; ids are appended unescaped, so each must
 * form one path segment.
 */
#include "core/router/locations.h"

namespace orvo::locations {

QString album(const QString &id)
{
    return QStringLiteral("/album/") + id;
}

QString artist(const QString &id)
{
    return QStringLiteral("/artist/") + id;
}

QString playlist(const QString &id)
{
    return QStringLiteral("/playlist/") + id;
}

} // namespace orvo::locations
