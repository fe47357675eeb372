#pragma once

#include "database/value.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace orvo {

// What a statement binds: NULL, an integer or a text.
using SqlValue = std::variant<std::monostate, qint64, QString>;

// The present columns of a partial row, in column order.
using ColumnValues = std::vector<std::pair<const char *, SqlValue>>;

namespace sql {

// Date-times are stored as whole seconds since the epoch; the sub-second part
// is dropped (rounded toward zero). They read back in UTC.
qint64 toEpochSeconds(const QDateTime &value);
QDateTime fromEpochSeconds(qint64 seconds);

// Each throws InvalidDataError naming the column when the value does not
// suit it (an invalid date-time).
SqlValue toSqlValue(const char *column, const QString &value);
SqlValue toSqlValue(const char *column, qint64 value);
SqlValue toSqlValue(const char *column, bool value);
SqlValue toSqlValue(const char *column, const QDateTime &value);

template <typename T> SqlValue toSqlValue(const char *column, const std::optional<T> &value)
{
    return value ? toSqlValue(column, *value) : SqlValue();
}

template <typename T>
void addIfPresent(ColumnValues &columns, const char *column, const Value<T> &field)
{
    if (field.present())
        columns.emplace_back(column, toSqlValue(column, field.value()));
}

} // namespace sql
} // namespace orvo
