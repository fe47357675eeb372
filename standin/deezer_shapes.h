#pragma once

#include "catalogue.h"

#include <nlohmann/json.hpp>

namespace orvo::standin::deezer {

// Objects in the shape of the Deezer public API, with cover addresses on the
// given origin.
nlohmann::json track(const Catalogue &catalogue, const CatalogueTrack &track,
                     const std::string &origin);
nlohmann::json album(const Catalogue &catalogue, const CatalogueAlbum &album,
                     const std::string &origin, bool withTracks);
nlohmann::json artist(const CatalogueArtist &artist, const std::string &origin);
nlohmann::json playlist(const Catalogue &catalogue, const CataloguePlaylist &playlist,
                        const std::string &origin);
nlohmann::json error(int code, const std::string &type, const std::string &message);

} // namespace orvo::standin::deezer
