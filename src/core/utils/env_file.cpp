/*
 * Parses key=value text into one process-wide map that load() fills and the lookups read. Access
 * is not locked, so load() must not run while another thread reads. parse() itself does not touch
 * the map.
 */
#include "core/utils/env_file.h"

#include <QFile>

namespace orvo {

namespace {

QHash<QString, QString> &environment()
{
    static QHash<QString, QString> values;
    return values;
}

QString unquoted(const QString &value)
{
    // The length check keeps a lone quote from matching itself as both ends. A quoted value
    // returns here, so " #" inside it is kept.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    // The space is required: a#b stays whole, while "a #b" becomes "a".
    const auto comment = value.indexOf(QStringLiteral(" #"));
    return comment == -1 ? value : value.left(comment).trimmed();
}

} // namespace

QString EnvFile::defaultPath()
{
    return QStringLiteral(":/qt/qml/Orvo/assets/.env");
}

void EnvFile::load(const QString &path)
{
    // Cleared before anything can throw, so a failed load leaves no entries from an earlier one.
    environment().clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EnvFileError(
            QStringLiteral("cannot open %1: %2").arg(path, file.errorString()).toStdString());
    const QString text = QString::fromUtf8(file.readAll());
    if (text.trimmed().isEmpty())
        throw EnvFileError(QStringLiteral("%1 is empty").arg(path).toStdString());
    environment() = parse(text);
}

QString EnvFile::value(const QString &key, const QString &fallback)
{
    return environment().value(key, fallback);
}

const QHash<QString, QString> &EnvFile::values()
{
    return environment();
}

QHash<QString, QString> EnvFile::parse(const QString &text)
{
    QHash<QString, QString> values;
    const auto lines = text.split(u'\n');
    for (const QString &raw : lines) {
        QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(QStringLiteral("export ")))
            line = line.mid(7).trimmed();
        const auto equals = line.indexOf(u'=');
        // Covers both a line without "=" (-1) and one with an empty key (0).
        if (equals <= 0)
            continue;
        // Split at the first "=", so A=b=c gives "b=c". A repeated key keeps its last value.
        values.insert(line.left(equals).trimmed(), unquoted(line.mid(equals + 1).trimmed()));
    }
    return values;
}

} // namespace orvo
