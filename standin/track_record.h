#pragma once

#include <nlohmann/json.hpp>

namespace orvo::standin {

// The six keys of a track as clients send it in a listen or a playlist
// entry ("track_id", "isrc", "title", "artist", "cover_url", "duration_ms"),
// checked for type and cut down to those keys. Throws ApiError 400.
nlohmann::json trackRecord(const nlohmann::json &body);

} // namespace orvo::standin
