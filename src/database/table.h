#pragma once

#include <string>
#include <vector>

namespace orvo {

// The names the statement builders need about one table. The schema itself
// (types, defaults, constraints) is the migration's CREATE TABLE text.
struct Table {
    struct Column {
        const char *name;
        // NOT NULL without a default: an insert must supply it.
        bool requiredOnInsert = false;
    };

    const char *name;
    std::vector<Column> columns;
    std::vector<const char *> primaryKey;

    // "table"."column" AS "table.column", ... for reading this table's
    // columns out of a join under the table's name as prefix.
    std::string prefixedColumnList() const;
    // "column", "column", ... in column order.
    std::string columnList() const;
    // "table."
    std::string prefix() const { return std::string(name) + '.'; }
};

} // namespace orvo
