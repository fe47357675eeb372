#pragma once

#include "catalogue.h"

#include <nlohmann/json.hpp>

namespace orvo::standin::qobuz {

// Objects in the shape of the Qobuz catalogue API, with cover addresses on
// the given origin.
nlohmann::json track(const Catalogue &catalogue, const CatalogueTrack &track,
                     const std::string &origin, bool withAlbum);
nlohmann::json album(const Catalogue &catalogue, const CatalogueAlbum &album,
                     const std::string &origin, bool withTracks);
nlohmann::json artist(const Catalogue &catalogue, const CatalogueArtist &artist,
                      const std::string &origin, bool withAlbums, int limit, int offset);
nlohmann::json playlist(const Catalogue &catalogue, const CataloguePlaylist &playlist,
                        const std::string &origin, bool withTracks);
nlohmann::json error(int code, const std::string &message);

} // namespace orvo::standin::qobuz
