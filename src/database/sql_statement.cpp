#include "database/sql_statement.h"

#include "database/database_error.h"

#include <algorithm>
#include <cstring>

namespace orvo {

namespace sql {
std::string quoted(const std::string &identifier)
{
    return '"' + identifier + '"';
}
} // namespace sql

namespace {

void checkRequired(const Table &table, const ColumnValues &columns)
{
    for (const auto &column : table.columns) {
        if (!column.requiredOnInsert)
            continue;
        const bool present = std::any_of(columns.begin(), columns.end(), [&](const auto &value) {
            return std::strcmp(value.first, column.name) == 0;
        });
        if (!present)
            throw InvalidDataError(QString::fromUtf8(column.name),
                                   QStringLiteral("required for an insert into %1")
                                       .arg(QString::fromUtf8(table.name)));
    }
}

SqlStatement plainInsert(const Table &table, const ColumnValues &columns)
{
    checkRequired(table, columns);
    SqlStatement statement;
    std::string names;
    std::string placeholders;
    for (const auto &[name, value] : columns) {
        if (!names.empty()) {
            names += ", ";
            placeholders += ", ";
        }
        names += sql::quoted(name);
        placeholders += '?';
        statement.arguments.push_back(value);
    }
    statement.sql =
        "INSERT INTO " + sql::quoted(table.name) + " (" + names + ") VALUES (" + placeholders + ")";
    return statement;
}

} // namespace

SqlStatement SqlStatement::select(const Table &table, const std::string &where,
                                  std::vector<SqlValue> arguments, const std::string &orderBy)
{
    std::string text = "SELECT " + table.columnList() + " FROM " + sql::quoted(table.name);
    if (!where.empty())
        text += " WHERE " + where;
    if (!orderBy.empty())
        text += " ORDER BY " + orderBy;
    return {std::move(text), std::move(arguments)};
}

SqlStatement SqlStatement::insert(const Table &table, const ColumnValues &columns)
{
    return plainInsert(table, columns);
}

SqlStatement SqlStatement::insertOrUpdate(const Table &table, const ColumnValues &columns)
{
    SqlStatement statement = plainInsert(table, columns);
    std::string conflict;
    for (const char *key : table.primaryKey) {
        if (!conflict.empty())
            conflict += ", ";
        conflict += sql::quoted(key);
    }
    std::string assignments;
    for (const auto &column : columns) {
        if (!assignments.empty())
            assignments += ", ";
        assignments += sql::quoted(column.first) + " = excluded." + sql::quoted(column.first);
    }
    statement.sql += " ON CONFLICT (" + conflict + ") DO UPDATE SET " + assignments;
    return statement;
}

SqlStatement SqlStatement::update(const Table &table, const ColumnValues &columns,
                                  const std::string &where, std::vector<SqlValue> arguments)
{
    if (columns.empty())
        return {};
    SqlStatement statement;
    std::string assignments;
    for (const auto &[name, value] : columns) {
        if (!assignments.empty())
            assignments += ", ";
        assignments += sql::quoted(name) + " = ?";
        statement.arguments.push_back(value);
    }
    statement.arguments.insert(statement.arguments.end(),
                               std::make_move_iterator(arguments.begin()),
                               std::make_move_iterator(arguments.end()));
    statement.sql = "UPDATE " + sql::quoted(table.name) + " SET " + assignments + " WHERE " + where;
    return statement;
}

SqlStatement SqlStatement::remove(const Table &table, const std::string &where,
                                  std::vector<SqlValue> arguments)
{
    std::string text = "DELETE FROM " + sql::quoted(table.name);
    if (!where.empty())
        text += " WHERE " + where;
    return {std::move(text), std::move(arguments)};
}

} // namespace orvo
