/*
 * Gives typed access to one JSON object. The accessors let find() choose a key and then check the
 * type of its value; a wrong type throws through fail() and does not move on to the next key. The
 * text reads convert any type instead of checking it. parseBody() yields the value that of() or
 * listOf() can then narrow to an object or a list.
 */
#include "core/utils/json_reader.h"

#include <QJsonDocument>
#include <QLocale>

#include <cmath>
#include <limits>

namespace orvo {

// Here what stands where a key would in the error message, as in: "value" is null, expected an
// object.
JsonReader JsonReader::of(const QJsonValue &value, const char *what)
{
    if (!value.isObject())
        fail(what, value, "an object");
    return JsonReader(value.toObject());
}

QJsonArray JsonReader::listOf(const QJsonValue &value, const char *what)
{
    if (!value.isArray())
        fail(what, value, "a list");
    return value.toArray();
}

// The key is returned with the value so that an error can name the one actually read. Only absent
// and null are passed over: with {"a": "", "b": "x"} and keys a, b, the empty string under a is
// chosen.
std::optional<std::pair<const char *, QJsonValue>> JsonReader::find(Keys keys) const
{
    for (const char *key : keys) {
        const QJsonValue value = object_.value(QLatin1StringView(key));
        if (!value.isUndefined() && !value.isNull())
            return std::pair{key, value};
    }
    return std::nullopt;
}

std::optional<QString> JsonReader::string(Keys keys) const
{
    const auto found = find(keys);
    if (!found)
        return std::nullopt;
    if (!found->second.isString())
        fail(found->first, found->second, "a string");
    return found->second.toString();
}

std::optional<QString> JsonReader::text(Keys keys) const
{
    const auto found = find(keys);
    if (!found)
        return std::nullopt;
    return textOf(found->second);
}

QString JsonReader::requiredText(Keys keys) const
{
    const auto found = find(keys);
    const QString value = found ? textOf(found->second) : QString();
    // An empty text under the chosen key fails here even if a later key holds something.
    if (value.isEmpty()) {
        const char *key = keys.size() > 0 ? *keys.begin() : "value";
        // With nothing found, the first key is reported, and looking it up again tells "null" from
        // "absent" in the message.
        fail(key, found ? found->second : object_.value(QLatin1StringView(key)),
             "a non-empty value");
    }
    return value;
}

std::optional<double> JsonReader::number(Keys keys) const
{
    const auto found = find(keys);
    if (!found)
        return std::nullopt;
    if (!found->second.isDouble())
        fail(found->first, found->second, "a number");
    return found->second.toDouble();
}

std::optional<qint64> JsonReader::integer(Keys keys) const
{
    const auto found = find(keys);
    if (!found)
        return std::nullopt;
    if (!found->second.isDouble())
        fail(found->first, found->second, "a number");
    // Integers keep their exact value; fractions are cut towards zero.
    const qint64 exact = found->second.toInteger(std::numeric_limits<qint64>::min());
    // toInteger() returns its argument when the number is not an exact integer, so the minimum
    // serves as the mark for that. 42 returns here; 3.7 goes on and is cut to 3.
    if (exact != std::numeric_limits<qint64>::min())
        return exact;
    const double value = std::trunc(found->second.toDouble());
    // Converting a double outside the range of qint64 is undefined behaviour, so the bound sits
    // slightly below 2^63, about 9.22e18.
    if (!std::isfinite(value) || std::abs(value) >= 9.2e18)
        fail(found->first, found->second, "a number in range");
    return static_cast<qint64>(value);
}

std::optional<JsonReader> JsonReader::object(Keys keys) const
{
    const auto found = find(keys);
    if (!found)
        return std::nullopt;
    if (!found->second.isObject())
        fail(found->first, found->second, "an object");
    return JsonReader(found->second.toObject());
}

std::optional<QJsonArray> JsonReader::list(Keys keys) const
{
    const auto found = find(keys);
    if (!found)
        return std::nullopt;
    if (!found->second.isArray())
        fail(found->first, found->second, "a list");
    return found->second.toArray();
}

std::optional<QJsonValue> JsonReader::parseBody(const QByteArray &bytes)
{
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    // A blank body is a null value, which callers can tell from std::nullopt, the result for text
    // that does not parse.
    if (text.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    // Wrapped in a list so that a bare scalar parses too.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson('[' + text.toByteArray() + ']', &error);
    // The size check is needed because of the added brackets: "1, 2" would otherwise pass as a
    // list of two.
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

QString JsonReader::textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const qint64 exact = value.toInteger(std::numeric_limits<qint64>::min());
        // Whole numbers print without exponent or decimal point, so an id such as 302127 stays
        // "302127". Others take the shortest form that reads back to the same double, such as
        // "2.5".
        if (exact != std::numeric_limits<qint64>::min())
            return QString::number(exact);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    // Null and absent give an empty string, which requiredText() then rejects.
    return {};
}

QString JsonReader::typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("absent");
}

void JsonReader::fail(const char *key, const QJsonValue &value, const char *expected)
{
    // Gives, for example: "id" is a boolean, expected a string. The three texts go in through one
    // arg() call, so a "%2" inside a key is not itself replaced.
    throw JsonTypeError(
        QStringLiteral("\"%1\" is %2, expected %3")
            .arg(QLatin1StringView(key), typeName(value), QLatin1StringView(expected))
            .toStdString());
}

} // namespace orvo
