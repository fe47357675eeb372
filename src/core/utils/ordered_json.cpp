/*
 * Builds, edits and writes JSON trees whose objects keep insertion order. A node is a scalar, an
 * object or an array; containers hold child nodes, so conversion from Qt JSON, writing and
 * conversion back all recurse. Qt still encodes each scalar and key, while the brackets, commas
 * and colons are written here, which keeps Qt from sorting the keys.
 */
#include "core/utils/ordered_json.h"

#include <QJsonDocument>

#include <algorithm>

namespace orvo {

namespace {

// Qt's own encoding of one scalar (escaping, number form), without the
// brackets of the array it has to be wrapped in.
QByteArray encodeScalar(const QJsonValue &value)
{
    // The text "a" becomes ["a"], and cutting the first and last byte leaves the quoted, escaped
    // string.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

OrderedJson::OrderedJson(const QJsonValue &value)
{
    if (value.isObject()) {
        kind_ = Kind::object;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            keys_.push_back(it.key());
            items_.emplace_back(it.value());
        }
    } else if (value.isArray()) {
        kind_ = Kind::array;
        for (const QJsonValue &item : value.toArray())
            items_.emplace_back(item);
    } else if (!value.isUndefined()) {
        // An undefined value skips this and stays the default scalar, null.
        scalar_ = value;
    }
}

OrderedJson OrderedJson::object(std::initializer_list<Member> members)
{
    OrderedJson result;
    result.kind_ = Kind::object;
    // Going through insert() means a repeated key keeps its first place and takes the last value:
    // a=1, b=2, a=3 gives {"a":3,"b":2}.
    for (const auto &[key, value] : members)
        result.insert(key, value);
    return result;
}

OrderedJson OrderedJson::array(std::initializer_list<OrderedJson> items)
{
    OrderedJson result;
    result.kind_ = Kind::array;
    result.items_.assign(items.begin(), items.end());
    return result;
}

// Looks the key up by linear search. keys_ and items_ must grow together, since index i pairs a
// key with its value. Returns the node itself so that calls can be chained.
OrderedJson &OrderedJson::insert(const QString &key, OrderedJson value)
{
    // Checked in debug builds only; callers must start from object().
    Q_ASSERT(kind_ == Kind::object);
    const auto at = std::find(keys_.begin(), keys_.end(), key);
    if (at != keys_.end()) {
        items_[std::size_t(at - keys_.begin())] = std::move(value);
    } else {
        keys_.push_back(key);
        items_.push_back(std::move(value));
    }
    return *this;
}

OrderedJson &OrderedJson::append(OrderedJson item)
{
    Q_ASSERT(kind_ == Kind::array);
    items_.push_back(std::move(item));
    return *this;
}

QByteArray OrderedJson::toJson() const
{
    QByteArray out;
    write(out);
    return out;
}

// Appends to one buffer shared by the whole recursion. Commas go before every item but the first,
// so an empty container gives {} or [].
void OrderedJson::write(QByteArray &out) const
{
    switch (kind_) {
    case Kind::scalar:
        out += encodeScalar(scalar_);
        return;
    case Kind::object:
        out += '{';
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (i > 0)
                out += ',';
            // Keys are encoded as scalars too, so quotes and control characters in them are
            // escaped.
            out += encodeScalar(keys_[i]);
            out += ':';
            items_[i].write(out);
        }
        out += '}';
        return;
    case Kind::array:
        out += '[';
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (i > 0)
                out += ',';
            items_[i].write(out);
        }
        out += ']';
        return;
    }
}

QJsonValue OrderedJson::toJsonValue() const
{
    switch (kind_) {
    case Kind::object: {
        QJsonObject object;
        for (std::size_t i = 0; i < items_.size(); ++i)
            object.insert(keys_[i], items_[i].toJsonValue());
        return object;
    }
    case Kind::array: {
        QJsonArray array;
        for (const OrderedJson &item : items_)
            array.append(item.toJsonValue());
        return array;
    }
    case Kind::scalar:
        break;
    }
    return scalar_;
}

} // namespace orvo
