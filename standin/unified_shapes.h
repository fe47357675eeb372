#pragma once

#include "catalogue.h"

#include <nlohmann/json.hpp>

namespace orvo::standin::unified {

// The backend's own flat objects (search hits, recommendations, radio), with
// ids in the program's form: "qobuz_N" or "deezer_N" by the album's source.
nlohmann::json track(const Catalogue &catalogue, const CatalogueTrack &track,
                     const std::string &origin);
nlohmann::json album(const Catalogue &catalogue, const CatalogueAlbum &album,
                     const std::string &origin);
nlohmann::json artist(const CatalogueArtist &artist, const std::string &origin);
std::string programTrackId(const Catalogue &catalogue, const CatalogueTrack &track);

} // namespace orvo::standin::unified
