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

// Appends "identifier" in place: batches build thousands of these texts,
// and the temporaries of quoted() showed there.
void appendQuoted(std::string &text, const char *identifier)
{
    text += '"';
    text += identifier;
    text += '"';
}

SqlStatement plainInsert(const Table &table, const ColumnValues &columns)
{
    checkRequired(table, columns);
    SqlStatement statement;
    statement.arguments.reserve(columns.size());
    std::string &text = statement.sql;
    text.reserve(64 + columns.size() * 24);
    text += "INSERT INTO ";
    appendQuoted(text, table.name);
    text += " (";
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k > 0)
            text += ", ";
        appendQuoted(text, columns[k].first);
        statement.arguments.push_back(columns[k].second);
    }
    text += ") VALUES (";
    for (std::size_t k = 0; k < columns.size(); ++k)
        text += k > 0 ? ", ?" : "?";
    text += ')';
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
    std::string &text = statement.sql;
    text.reserve(text.size() + 48 + columns.size() * 40);
    text += " ON CONFLICT (";
    for (std::size_t k = 0; k < table.primaryKey.size(); ++k) {
        if (k > 0)
            text += ", ";
        appendQuoted(text, table.primaryKey[k]);
    }
    text += ") DO UPDATE SET ";
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k > 0)
            text += ", ";
        appendQuoted(text, columns[k].first);
        text += " = excluded.";
        appendQuoted(text, columns[k].first);
    }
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
