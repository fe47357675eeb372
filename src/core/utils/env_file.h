#pragma once

#include <QHash>
#include <QString>

#include <stdexcept>

namespace orvo {

// A ".env" file that could not be used (missing, unreadable or empty).
class EnvFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The optional key=value environment file packaged with the program, loaded
// once at start-up into a process-wide map ("ORIGIN_URL", "ORIGIN").
class EnvFile {
public:
    // Where the program's resources hold the file.
    static QString defaultPath();

    // Replaces the map with the file's entries. On failure the map is left
    // empty and EnvFileError is thrown.
    static void load(const QString &path = defaultPath());
    static QString value(const QString &key, const QString &fallback = {});
    static const QHash<QString, QString> &values();

    // "KEY=value" lines; blank lines and "#" comments are skipped, an
    // "export " prefix is allowed, quotes around a value are removed, and an
    // unquoted value ends at " #".
    static QHash<QString, QString> parse(const QString &text);
};

} // namespace orvo
