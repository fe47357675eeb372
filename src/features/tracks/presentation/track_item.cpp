/*
 * Gives QML its form of tracks: the duration as text and whole lists as variants.
 */
#include "features/tracks/presentation/track_item.h"

#include "core/utils/duration_format.h"

namespace orvo {

QString TrackItem::durationText() const
{
    return DurationExtensions::formatted(std::chrono::milliseconds(track_.durationMs));
}

QVariantList trackItems(const QList<Track> &tracks)
{
    QVariantList list;
    list.reserve(tracks.size());
    // Each track is copied into its item, in order, so the array does not depend on the source
    // list.
    for (const Track &track : tracks)
        list.append(QVariant::fromValue(TrackItem(track)));
    return list;
}

} // namespace orvo
