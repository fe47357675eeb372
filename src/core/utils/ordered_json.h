#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace orvo {

// A JSON value whose objects keep their keys in the order they were given.
// QJsonObject sorts its keys; request bodies are written in the order the
// backend documents, so every body goes out through this writer.
//
//     const auto body = OrderedJson::object({{"username", username},
//                                            {"password", password}});
//     co_await api->post<QJsonObject>("/api/playlists", body);  // or body.toJson()
//
//     auto record = OrderedJson::object({{"track_id", id}});
//     if (position)
//         record.insert("position", *position);                   // appended last
//     const auto batch = OrderedJson::array({record, other});
//
// Scalars, QJsonArray and QJsonObject convert implicitly; a QJsonObject keeps
// Qt's sorted order, so build objects whose key order matters with object().
class OrderedJson {
public:
    using Member = std::pair<QString, OrderedJson>;

    OrderedJson() = default; // null
    OrderedJson(std::nullptr_t) {}
    OrderedJson(const QJsonValue &value);
    OrderedJson(const QJsonObject &object) : OrderedJson(QJsonValue(object)) {}
    OrderedJson(const QJsonArray &array) : OrderedJson(QJsonValue(array)) {}
    OrderedJson(const QString &text) : scalar_(text) {}
    OrderedJson(const char *text) : scalar_(QString::fromUtf8(text)) {}
    OrderedJson(bool flag) : scalar_(flag) {}
    OrderedJson(int number) : scalar_(number) {}
    OrderedJson(qint64 number) : scalar_(number) {}
    OrderedJson(double number) : scalar_(number) {}

    static OrderedJson object(std::initializer_list<Member> members = {});
    static OrderedJson array(std::initializer_list<OrderedJson> items = {});

    // Objects: sets the key, in place when present, else at the end.
    OrderedJson &insert(const QString &key, OrderedJson value);
    // Arrays: adds the item at the end.
    OrderedJson &append(OrderedJson item);

    bool isObject() const { return kind_ == Kind::object; }
    bool isArray() const { return kind_ == Kind::array; }

    // Compact JSON text, object keys in their order.
    QByteArray toJson() const;
    // The same value as Qt JSON (object keys then sorted).
    QJsonValue toJsonValue() const;

private:
    enum class Kind { scalar, object, array };

    void write(QByteArray &out) const;

    Kind kind_ = Kind::scalar;
    QJsonValue scalar_;
    std::vector<QString> keys_;      // objects only, parallel to items_
    std::vector<OrderedJson> items_; // object values or array items
};

// An optional text as a JSON value: the text, or null when absent.
inline QJsonValue orNull(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace orvo
