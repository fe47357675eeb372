#include "database/result_row.h"

#include "database/database_error.h"
#include "database/sql_value.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <sqlite3.h>

#include <cstring>

namespace orvo {

ColumnIndex::ColumnIndex(const SQLite::Statement &statement, const std::string &prefix)
    : statement_(statement), prefix_(prefix)
{
    const int count = statement.getColumnCount();
    columns_.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string name = statement.getColumnName(i);
        if (name.compare(0, prefix.size(), prefix) == 0)
            columns_.emplace_back(name.substr(prefix.size()), i);
    }
}

int ColumnIndex::operator()(const char *column) const
{
    const std::size_t count = columns_.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t at = (next_ + k) % count;
        if (std::strcmp(columns_[at].first.c_str(), column) == 0) {
            next_ = at + 1;
            return columns_[at].second;
        }
    }
    // Unknown here: let the statement raise its own error for the name.
    return statement_.getColumnIndex((prefix_ + column).c_str());
}

const SQLite::Column &ColumnIndex::at(int index) const
{
    if (values_.empty())
        values_.resize(std::size_t(statement_.getColumnCount()));
    auto &value = values_.at(std::size_t(index));
    if (!value)
        value.emplace(statement_.getColumn(index));
    return *value;
}

ResultRow::ResultRow(const SQLite::Statement &statement, std::string prefix)
    : own_(std::in_place, statement, prefix), columns_(*own_)
{
}

ResultRow::ResultRow(const ColumnIndex &columns) : columns_(columns) {}

const SQLite::Column &ResultRow::value(const char *column, bool required) const
{
    const SQLite::Column &value = columns_.at(columns_(column));
    if (required && value.isNull())
        throw DatabaseError("NULL found in the NOT NULL column \"" + std::string(value.getName()) +
                                '"',
                            SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_NOTNULL);
    return value;
}

QString ResultRow::text(const char *column) const
{
    const SQLite::Column &v = value(column, true);
    return QString::fromUtf8(v.getText(), v.getBytes());
}

std::optional<QString> ResultRow::optionalText(const char *column) const
{
    const SQLite::Column &v = value(column, false);
    if (v.isNull())
        return std::nullopt;
    return QString::fromUtf8(v.getText(), v.getBytes());
}

qint64 ResultRow::integer(const char *column) const
{
    return value(column, true).getInt64();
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
