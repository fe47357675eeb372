#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace orvo {

// Builds the text form of a row: "Name(field: value, field: value)".
class RowText {
public:
    explicit RowText(const char *className);

    RowText &field(const char *name, const QString &value);
    RowText &field(const char *name, const std::optional<QString> &value);
    RowText &field(const char *name, qint64 value);
    RowText &field(const char *name, bool value);
    RowText &field(const char *name, const QDateTime &value);

    QString toString() const { return text_ + QLatin1Char(')'); }

private:
    RowText &append(const char *name, const QString &value);

    QString text_;
    bool first_ = true;
};

namespace rowjson {
// Date-times appear in the key-value form as milliseconds since the epoch.
inline QJsonValue value(const QDateTime &value)
{
    return QJsonValue(value.toMSecsSinceEpoch());
}
inline QJsonValue value(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
} // namespace rowjson

// Hash of an optional field, distinguishing null from the empty value.
template <typename T> size_t hashOptional(const std::optional<T> &value, size_t seed = 0)
{
    return value ? qHash(*value, seed) : seed ^ size_t(0x9e3779b97f4a7c15ULL);
}

} // namespace orvo
