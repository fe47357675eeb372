/*
 * Classifies SQLite result codes and builds the error for a refused column value.
 */
#include "database/database_error.h"

#include <sqlite3.h>

namespace orvo {

bool DatabaseError::isConstraintViolation() const
{
    // The mask drops the extended bits: 2067 (unique) becomes 19, SQLITE_CONSTRAINT.
    return (code_ & 0xff) == SQLITE_CONSTRAINT;
}

InvalidDataError::InvalidDataError(const QString &column, const QString &reason)
    : DatabaseError(
          QStringLiteral("Invalid data for column \"%1\": %2").arg(column, reason).toStdString(),
          SQLITE_MISUSE, SQLITE_MISUSE),
      column_(column)
{
}

} // namespace orvo
