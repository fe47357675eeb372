#include "database/sql_value.h"

#include "database/database_error.h"

namespace orvo::sql {

qint64 toEpochSeconds(const QDateTime &value)
{
    // Integer division truncates toward zero, as the storage rule asks.
    return value.toMSecsSinceEpoch() / 1000;
}

QDateTime fromEpochSeconds(qint64 seconds)
{
    // In UTC: a local date-time looks up the zone's offset for every value,
    // which dominated reading long playlists. The instant is the same, and
    // date-times compare by instant.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

SqlValue toSqlValue(const char *, const QString &value)
{
    return value;
}

SqlValue toSqlValue(const char *, qint64 value)
{
    return value;
}

SqlValue toSqlValue(const char *, bool value)
{
    return qint64(value ? 1 : 0);
}

SqlValue toSqlValue(const char *column, const QDateTime &value)
{
    if (!value.isValid())
        throw InvalidDataError(QString::fromUtf8(column), QStringLiteral("not a valid date-time"));
    return toEpochSeconds(value);
}

} // namespace orvo::sql
