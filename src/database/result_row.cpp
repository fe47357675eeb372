#include "database/result_row.h"

#include "database/database_error.h"
#include "database/sql_value.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <sqlite3.h>

namespace orvo {

ResultRow::ResultRow(const SQLite::Statement &statement, std::string prefix)
    : statement_(statement), prefix_(std::move(prefix))
{
}

int ResultRow::index(const char *column) const
{
    return prefix_.empty() ? statement_.getColumnIndex(column)
                           : statement_.getColumnIndex((prefix_ + column).c_str());
}

int ResultRow::requiredIndex(const char *column) const
{
    const int i = index(column);
    if (statement_.isColumnNull(i))
        throw DatabaseError("NULL found in the NOT NULL column \"" + prefix_ + column + '"',
                            SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_NOTNULL);
    return i;
}

static QString textAt(const SQLite::Statement &statement, int i)
{
    const SQLite::Column column = statement.getColumn(i);
    return QString::fromUtf8(column.getText(), column.getBytes());
}

QString ResultRow::text(const char *column) const
{
    return textAt(statement_, requiredIndex(column));
}

std::optional<QString> ResultRow::optionalText(const char *column) const
{
    const int i = index(column);
    if (statement_.isColumnNull(i))
        return std::nullopt;
    return textAt(statement_, i);
}

qint64 ResultRow::integer(const char *column) const
{
    return statement_.getColumn(requiredIndex(column)).getInt64();
}

bool ResultRow::boolean(const char *column) const
{
    return integer(column) != 0;
}

QDateTime ResultRow::dateTime(const char *column) const
{
    return sql::fromEpochSeconds(integer(column));
}

} // namespace orvo
