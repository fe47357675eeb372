/*
 * Builds the readable one-line form of a row by appending to a single string. The field()
 * overloads turn their value into text and pass it to append(), which returns the object so that
 * calls chain.
 */
#include "database/row_text.h"

namespace orvo {

RowText::RowText(const char *className) : text_(QString::fromUtf8(className) + QLatin1Char('(')) {}

RowText &RowText::append(const char *name, const QString &value)
{
    // The separator goes before each field but the first, so no trailing comma needs removing.
    if (!first_)
        text_ += QLatin1String(", ");
    first_ = false;
    text_ += QString::fromUtf8(name) + QLatin1String(": ") + value;
    return *this;
}

RowText &RowText::field(const char *name, const QString &value)
{
    return append(name, value);
}

// A missing value prints as the bare word null, just as a text "null" would.
RowText &RowText::field(const char *name, const std::optional<QString> &value)
{
    return append(name, value ? *value : QStringLiteral("null"));
}

RowText &RowText::field(const char *name, qint64 value)
{
    return append(name, QString::number(value));
}

RowText &RowText::field(const char *name, bool value)
{
    return append(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

// Printed in local time, so the same row can read differently under another time zone.
RowText &RowText::field(const char *name, const QDateTime &value)
{
    return append(name, value.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}

} // namespace orvo
