#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace orvo {

// Any failure of the local database: an SQLite error (with its result codes)
// or a connection that could not be opened or migrated.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string &message, int code = 1, int extendedCode = 1)
        : std::runtime_error(message), code_(code), extendedCode_(extendedCode)
    {
    }

    // The primary SQLite result code (SQLITE_CONSTRAINT, SQLITE_CANTOPEN, ...).
    int code() const { return code_; }
    int extendedCode() const { return extendedCode_; }
    bool isConstraintViolation() const;

private:
    int code_;
    int extendedCode_;
};

// A partial row refused before it reached SQLite.
class InvalidDataError : public DatabaseError {
public:
    InvalidDataError(const QString &column, const QString &reason);

    const QString &column() const { return column_; }

private:
    QString column_;
};

} // namespace orvo
