/*
 * Checks that OrderedJson writes object members in the order they were inserted, where QJsonObject
 * would sort them by key, and that its compact text parses back to the same value.
 */
#include "core/utils/ordered_json.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using orvo::OrderedJson;

TEST(OrderedJson, WritesKeysInTheOrderGiven)
{
    auto record = OrderedJson::object({{"track_id", "t1"}, {"position", 3}});
    // This number needs more than 32 bits and has to come out as plain digits, not in exponent
    // form.
    record.insert("added_at", qint64(1700000000000));
    record.insert("position", 4); // replaced in place
    const struct {
        const char *name;
        OrderedJson value;
        QByteArray json;
    } cases[] = {
        {"credentials", OrderedJson::object({{"username", "ana"}, {"password", "pw"}}),
         R"({"username":"ana","password":"pw"})"},
        {"insert keeps places", record,
         R"({"track_id":"t1","position":4,"added_at":1700000000000})"},
        {"nested batch",
         OrderedJson::object(
             {{"tracks", OrderedJson::array({record, OrderedJson::object({{"z", 1}, {"a", 2}})})}}),
         R"({"tracks":[{"track_id":"t1","position":4,"added_at":1700000000000},{"z":1,"a":2}]})"},
        {"scalars and escaping",
         OrderedJson::array(
             {nullptr, true, 2.5, "quote \" and \\ and é\n", QJsonValue(QJsonValue::Null)}),
         "[null,true,2.5,\"quote \\\" and \\\\ and \xC3\xA9\\n\",null]"},
        {"empty containers",
         OrderedJson::object({{"a", OrderedJson::array()}, {"b", OrderedJson::object()}}),
         R"({"a":[],"b":{}})"},
        {"Qt values convert", OrderedJson(QJsonObject{{"b", QJsonArray{1, "x"}}, {"a", false}}),
         R"({"a":false,"b":[1,"x"]})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The exact bytes are what prove the order, because the Qt comparison below ignores it:
        // {"z":1,"a":2} and {"a":2,"z":1} are equal there. The brackets added below make each text
        // an array, so first() fetches objects and arrays alike.
        EXPECT_EQ(c.value.toJson(), c.json);
        // What the writer produces is the same value Qt reads back.
        EXPECT_EQ(QJsonDocument::fromJson("[" + c.json + "]").array().first(),
                  c.value.toJsonValue());
    }
}
