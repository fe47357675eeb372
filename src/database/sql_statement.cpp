/*
 * Builds the SQL text and the argument list of select, insert, update and delete statements from a
 * table description. Values never enter the text: each column value becomes a ? and its argument
 * is added in the same order, which is what ties the two together. Conditions and sort orders are
 * inserted as given, and a condition's arguments must match its own placeholders. Both kinds of
 * insert share insertStatement, which checks the columns and reuses the last text made on the
 * thread.
 */
#include "database/sql_statement.h"

#include "database/database_error.h"

#include <algorithm>
#include <cstring>

namespace orvo {

namespace sql {
// Names cannot be bound as arguments, so they go into the text. The quotes let a name that is also
// an SQL keyword, such as order, work.
std::string quoted(const std::string &identifier)
{
    return '"' + identifier + '"';
}
} // namespace sql

namespace {

// Throws for the first missing column in table order. Only the name is looked for, by its
// characters, so a column given with a null value counts as present.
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

// For a table "t" with the key "id" and the columns id and title, the upsert reads: INSERT INTO
// "t" ("id", "title") VALUES (?, ?) ON CONFLICT ("id") DO UPDATE SET "id" = excluded."id", "title"
// = excluded."title".
std::string insertText(const Table &table, const ColumnValues &columns, bool orUpdate)
{
    std::string text;
    // Only an estimate to avoid regrowing: a longer text still fits, at the cost of a
    // reallocation.
    text.reserve(112 + columns.size() * 64);
    text += "INSERT INTO ";
    appendQuoted(text, table.name);
    text += " (";
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k > 0)
            text += ", ";
        appendQuoted(text, columns[k].first);
    }
    text += ") VALUES (";
    for (std::size_t k = 0; k < columns.size(); ++k)
        text += k > 0 ? ", ?" : "?";
    text += ')';
    if (!orUpdate)
        return text;
    text += " ON CONFLICT (";
    for (std::size_t k = 0; k < table.primaryKey.size(); ++k) {
        if (k > 0)
            text += ", ";
        appendQuoted(text, table.primaryKey[k]);
    }
    text += ") DO UPDATE SET ";
    // excluded is the row the insert tried to add, so the update part needs no second set of
    // arguments. Columns not given keep their stored values in an existing row.
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k > 0)
            text += ", ";
        appendQuoted(text, columns[k].first);
        text += " = excluded.";
        appendQuoted(text, columns[k].first);
    }
    return text;
}

// Batches write thousands of rows of one shape in a row: the last text made
// is kept (per thread) and copied while the table and the column names stay
// the same. Names are compared by address: they are the table descriptions'
// and the companions' literals, fixed for the life of the program.
struct LastInsert {
    // Null until the first insert on the thread, so that nothing fits before a text exists.
    const char *table = nullptr;
    std::vector<const char *> primaryKey;
    bool orUpdate = false;
    std::vector<const char *> columns;
    std::string text;

    bool fits(const Table &t, const ColumnValues &values, bool upsert) const
    {
        // The sizes are compared before std::equal, which would otherwise read past the end of a
        // shorter values. An equal name at another address only fails to fit, and the text is
        // built again.
        return table == t.name && primaryKey == t.primaryKey && orUpdate == upsert &&
               columns.size() == values.size() &&
               std::equal(columns.begin(), columns.end(), values.begin(),
                          [](const char *name, const auto &value) { return name == value.first; });
    }
};

SqlStatement insertStatement(const Table &table, const ColumnValues &columns, bool orUpdate)
{
    // Runs before the kept text is touched, so a refused insert leaves it as it was.
    checkRequired(table, columns);
    thread_local LastInsert last;
    if (!last.fits(table, columns, orUpdate)) {
        last.text = insertText(table, columns, orUpdate);
        last.table = table.name;
        last.primaryKey = table.primaryKey;
        last.orUpdate = orUpdate;
        last.columns.clear();
        for (const auto &column : columns)
            last.columns.push_back(column.first);
    }
    SqlStatement statement;
    // Copied, not moved, because the next insert of the same shape needs the text again.
    statement.sql = last.text;
    statement.arguments.reserve(columns.size());
    // In the order of the columns, as the placeholders are. The values are gathered anew each
    // time, since only the text is kept.
    for (const auto &column : columns)
        statement.arguments.push_back(column.second);
    return statement;
}

} // namespace

// An empty condition reads all rows, and an empty orderBy leaves their order to SQLite.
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
    return insertStatement(table, columns, false);
}

SqlStatement SqlStatement::insertOrUpdate(const Table &table, const ColumnValues &columns)
{
    return insertStatement(table, columns, true);
}

SqlStatement SqlStatement::update(const Table &table, const ColumnValues &columns,
                                  const std::string &where, std::vector<SqlValue> arguments)
{
    // With nothing to set there is no valid UPDATE, so an empty statement is returned, which
    // callers must expect.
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
    // The condition's arguments come last because its placeholders follow those of SET: for title,
    // genres and the condition "id" = ?, the arguments are title, genres, id.
    statement.arguments.insert(statement.arguments.end(),
                               std::make_move_iterator(arguments.begin()),
                               std::make_move_iterator(arguments.end()));
    // WHERE is written in each case, so, unlike in select and remove, the condition must not be
    // empty.
    statement.sql = "UPDATE " + sql::quoted(table.name) + " SET " + assignments + " WHERE " + where;
    return statement;
}

// An empty condition deletes all rows of the table.
SqlStatement SqlStatement::remove(const Table &table, const std::string &where,
                                  std::vector<SqlValue> arguments)
{
    std::string text = "DELETE FROM " + sql::quoted(table.name);
    if (!where.empty())
        text += " WHERE " + where;
    return {std::move(text), std::move(arguments)};
}

} // namespace orvo
