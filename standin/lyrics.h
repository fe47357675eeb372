#pragma once

#include "catalogue.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace orvo::standin {

// Lyrics of the demo tracks, in the shape of LRCLIB search results.
class Lyrics {
public:
    explicit Lyrics(const Catalogue &catalogue) : catalogue_(catalogue) {}

    // The LRCLIB record of a track, or nothing for a track without lyrics.
    std::optional<nlohmann::json> record(const CatalogueTrack &track) const;

    // Records whose track and artist names contain the given texts
    // (case- and accent-insensitive); an empty text matches everything.
    nlohmann::json search(const std::string &trackName, const std::string &artistName) const;

private:
    const Catalogue &catalogue_;
};

} // namespace orvo::standin
