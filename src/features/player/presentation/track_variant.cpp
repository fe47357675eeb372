/*
 * Converts a track to the map QML holds and back, going through JSON in both directions.
 */
#include "features/player/presentation/track_variant.h"

#include "features/player/presentation/duration_format.h"

#include <QJsonObject>

namespace orvo {

QVariantMap trackToVariant(const Track &track)
{
    QVariantMap map = track.toJson().toVariantMap();
    map.insert(QStringLiteral("durationText"),
               DurationExtensions::formatted(std::chrono::milliseconds(track.durationMs)));
    return map;
}

Track trackFromVariant(const QVariantMap &map)
{
    QVariantMap fields = map;
    // Display text made from durationMs by trackToVariant, not a field of the track.
    fields.remove(QStringLiteral("durationText"));
    // The cache row keeps genres as text; here they are a list.
    const QStringList genres = fields.take(QStringLiteral("genres")).toStringList();
    // By now take() has removed the genres, so the parser never meets the list.
    Track track = Track::fromCachedTrack(QJsonObject::fromVariantMap(fields));
    track.genres = genres;
    return track;
}

} // namespace orvo
