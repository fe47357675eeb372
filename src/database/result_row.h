#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

namespace SQLite {
class Statement;
}

namespace orvo {

// The current row of a running query, read by column name (optionally under
// a table-name prefix, for the columns of one table out of a join). Reading
// NULL from a column that must hold a value fails the read.
class ResultRow {
public:
    explicit ResultRow(const SQLite::Statement &statement, std::string prefix = {});

    QString text(const char *column) const;
    std::optional<QString> optionalText(const char *column) const;
    qint64 integer(const char *column) const;
    bool boolean(const char *column) const;
    QDateTime dateTime(const char *column) const;

private:
    int index(const char *column) const;
    int requiredIndex(const char *column) const;

    const SQLite::Statement &statement_;
    std::string prefix_;
};

} // namespace orvo
