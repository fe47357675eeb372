#pragma once

#include "database/sql_value.h"
#include "database/table.h"

#include <string>
#include <vector>

namespace orvo {

// One SQL statement with its bound arguments. Values only ever travel as
// arguments; the text is made of names from the table descriptions and of
// fixed fragments with "?" placeholders.
struct SqlStatement {
    std::string sql;
    std::vector<SqlValue> arguments;

    // A statement with nothing to do (an update without present columns).
    bool isNoOp() const { return sql.empty(); }

    // SELECT of the table's columns with a condition and an optional ordering.
    static SqlStatement select(const Table &table, const std::string &where,
                               std::vector<SqlValue> arguments, const std::string &orderBy = {});
    // A plain INSERT of the present columns; every column the table requires
    // must be present (else InvalidDataError naming it).
    static SqlStatement insert(const Table &table, const ColumnValues &columns);
    // INSERT of the present columns, and on a primary-key conflict SET of each
    // present column; absent columns keep their stored values.
    static SqlStatement insertOrUpdate(const Table &table, const ColumnValues &columns);
    // UPDATE ... SET of the present columns where the condition holds.
    static SqlStatement update(const Table &table, const ColumnValues &columns,
                               const std::string &where, std::vector<SqlValue> arguments);
    static SqlStatement remove(const Table &table, const std::string &where,
                               std::vector<SqlValue> arguments);
};

namespace sql {
// An SQL identifier in double quotes (names are ours, never user input).
std::string quoted(const std::string &identifier);
} // namespace sql

} // namespace orvo
