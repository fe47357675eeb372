/*
 * Builds the column lists that go into SQL text, quoting each name and keeping the order of the
 * table's columns; a table without columns gives an empty string.
 */
#include "database/table.h"

#include "database/sql_statement.h"

namespace orvo {

std::string Table::columnList() const
{
    std::string list;
    for (const auto &column : columns) {
        if (!list.empty())
            list += ", ";
        list += sql::quoted(column.name);
    }
    return list;
}

std::string Table::prefixedColumnList() const
{
    std::string list;
    for (const auto &column : columns) {
        if (!list.empty())
            list += ", ";
        // For the id of queue_items this gives "queue_items"."id" AS "queue_items.id"; the dot in
        // the alias lies inside one quoted name.
        list += sql::quoted(name) + '.' + sql::quoted(column.name) + " AS " +
                sql::quoted(prefix() + column.name);
    }
    return list;
}

} // namespace orvo
