#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <initializer_list>
#include <optional>
#include <stdexcept>

namespace orvo {

// A JSON value of the wrong type where a mapping expects a string, a number,
// an object or a list. Missing keys take defaults, except for the few values
// a record cannot do without (see JsonReader::requiredText).
class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one strict reader over JSON objects that every mapping goes through.
// Each accessor takes one or more keys: the first key whose value is present
// and not null is read (so "a", else "b"); absent or null everywhere gives
// std::nullopt. A value of the wrong type throws JsonTypeError.
class JsonReader {
public:
    using Keys = std::initializer_list<const char *>;

    explicit JsonReader(QJsonObject object) : object_(std::move(object)) {}

    // The object itself, or JsonTypeError when the value is not an object.
    static JsonReader of(const QJsonValue &value, const char *what = "value");

    std::optional<QString> string(Keys keys) const;
    // Any JSON value in its text form: a number becomes its decimal digits.
    std::optional<QString> text(Keys keys) const;
    // The text of a value the record cannot do without (an id): absent, null
    // or empty throws JsonTypeError, so list reads skip the record like any
    // other bad element.
    QString requiredText(Keys keys) const;
    std::optional<double> number(Keys keys) const;
    // A number truncated towards zero.
    std::optional<qint64> integer(Keys keys) const;
    std::optional<JsonReader> object(Keys keys) const;
    std::optional<QJsonArray> list(Keys keys) const;

    const QJsonObject &json() const { return object_; }

    // Any JSON text, scalars included, as sent in an HTTP body: a leading
    // UTF-8 byte-order mark is skipped and an empty body is null.
    // std::nullopt when the text is not JSON.
    static std::optional<QJsonValue> parseBody(const QByteArray &bytes);
    // The text form of one value (null gives an empty string).
    static QString textOf(const QJsonValue &value);
    // A list, or JsonTypeError when the value is not a list.
    static QJsonArray listOf(const QJsonValue &value, const char *what = "value");
    static QString typeName(const QJsonValue &value);

private:
    // The chosen key and its value, or nothing when every key is absent or null.
    std::optional<std::pair<const char *, QJsonValue>> find(Keys keys) const;
    [[noreturn]] static void fail(const char *key, const QJsonValue &value, const char *expected);

    QJsonObject object_;
};

} // namespace orvo
