/*
 * Turns an EntityType into its qualified name; a value outside the four enumerators falls past the
 * switch and gives a null string.
 */
#include "shared/enums/entity_type.h"

namespace orvo {

QString toString(EntityType type)
{
    switch (type) {
    case EntityType::track:
        return QStringLiteral("EntityType.track");
    case EntityType::album:
        return QStringLiteral("EntityType.album");
    case EntityType::artist:
        return QStringLiteral("EntityType.artist");
    case EntityType::playlist:
        return QStringLiteral("EntityType.playlist");
    }
    return {};
}

} // namespace orvo
