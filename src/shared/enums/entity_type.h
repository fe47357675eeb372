#pragma once

#include <QString>

namespace orvo {

// The four kinds of catalogue item; also the search filter.
enum class EntityType { track, album, artist, playlist };

// "EntityType.track", "EntityType.album", ...
QString toString(EntityType type);

} // namespace orvo
