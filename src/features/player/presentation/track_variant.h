#pragma once

#include "features/tracks/domain/track.h"

#include <QVariantMap>

namespace orvo {

// A track as QML holds it: a map with the camel-case keys of Track::toJson,
// plus "durationText". Read back with trackFromVariant.
QVariantMap trackToVariant(const Track &track);
Track trackFromVariant(const QVariantMap &map);

} // namespace orvo
