#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SQLiteCpp/Column.h>

namespace orvo {

// The result columns of a query by name (under an optional table-name
// prefix), looked up once per query instead of once per row and field.
class ColumnIndex {
public:
    // With shareRepeatedTexts, a text met again in the same column of a
    // later row comes back as the string made the first time: a long read
    // (the tracks of an album share artist, album and cover) then makes and
    // frees one string per distinct value, and the rows it gives share them
    // while they live.
    ColumnIndex(const SQLite::Statement &statement, const std::string &prefix = {},
                bool shareRepeatedTexts = false);
    ~ColumnIndex();
    ColumnIndex(const ColumnIndex &) = delete;
    ColumnIndex &operator=(const ColumnIndex &) = delete;

    // The column's index; throws like an unknown column name does.
    int operator()(const char *column) const;
    // The column at the index, on the current row. Made at the first row
    // and kept: making one per value took a reference on the statement
    // each time, which showed on long reads.
    const SQLite::Column &at(int index) const;
    // The text of the column at the index, on the current row.
    QString text(int index) const;

private:
    const SQLite::Statement &statement_;
    std::string prefix_;
    std::vector<std::pair<std::string, int>> columns_;
    // Rows read their fields in the same order every time: the search
    // starts after the column found last, so it mostly hits at once.
    mutable std::size_t next_ = 0;
    mutable std::vector<std::optional<SQLite::Column>> values_;
    struct TextPool;
    // One per column, made at the column's first text; empty when not shared.
    mutable std::vector<std::unique_ptr<TextPool>> pools_;
    bool shareRepeatedTexts_;
};

// The current row of a running query, read by column name (optionally under
// a table-name prefix, for the columns of one table out of a join). Reading
// NULL from a column that must hold a value fails the read.
class ResultRow {
public:
    explicit ResultRow(const SQLite::Statement &statement, std::string prefix = {});
    // Shares one lookup of the columns between the rows of a query.
    explicit ResultRow(const ColumnIndex &columns);
    ResultRow(const ResultRow &) = delete;
    ResultRow &operator=(const ResultRow &) = delete;

    QString text(const char *column) const;
    std::optional<QString> optionalText(const char *column) const;
    qint64 integer(const char *column) const;
    bool boolean(const char *column) const;
    QDateTime dateTime(const char *column) const;

private:
    // The column's index (its value on the current row); a NULL fails when
    // required.
    int index(const char *column, bool required) const;
    const SQLite::Column &value(const char *column, bool required) const;
    std::optional<ColumnIndex> own_;
    const ColumnIndex &columns_;
};

} // namespace orvo
