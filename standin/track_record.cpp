/*
 * Builds a fresh entry from a client's track, field by field, and throws ApiError 400 at the first
 * field of the wrong type, so a caller gets a complete entry or none.
 */
#include "track_record.h"

#include "http_support.h"

using nlohmann::json;

namespace orvo::standin {

json trackRecord(const json &body)
{
    if (!body.is_object())
        throw ApiError(400, "A track must be a JSON object");
    if (!body.contains("track_id") || !body["track_id"].is_string() ||
        body["track_id"].get<std::string>().empty())
        throw ApiError(400, "track_id must be a non-empty string");
    json entry = {{"track_id", body["track_id"]}};
    for (const char *key : {"title", "artist"}) {
        // The fallback applies only to an absent key: a missing title becomes an empty string,
        // while an explicit null is kept and fails the check below.
        const json value = body.value(key, json(""));
        if (!value.is_string())
            throw ApiError(400, std::string(key) + " must be a string");
        entry[key] = value;
    }
    for (const char *key : {"isrc", "cover_url"}) {
        const json value = body.value(key, json(nullptr));
        if (!value.is_string() && !value.is_null())
            throw ApiError(400, std::string(key) + " must be a string or null");
        entry[key] = value;
    }
    const json duration = body.value("duration_ms", json(nullptr));
    if (!duration.is_number() && !duration.is_null())
        throw ApiError(400, "duration_ms must be a number or null");
    // Fractions are cut off, not rounded: 1234.9 is stored as 1234.
    entry["duration_ms"] =
        duration.is_number() ? json(static_cast<long long>(duration.get<double>())) : json(nullptr);
    return entry;
}

} // namespace orvo::standin
