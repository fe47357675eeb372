/*
 * Copies a queue item into a track; a missing artist becomes an empty string and a missing
 * duration 0 ms.
 */
#include "features/player/domain/media_item_track.h"

namespace orvo {

Track trackFromMediaItem(const MediaItem &item)
{
    Track track;
    track.id = item.id;
    track.title = item.title;
    track.artistName = item.artist.value_or(QString());
    track.albumTitle = item.album;
    track.durationMs = item.duration ? item.duration->count() : 0;
    if (item.artUri)
        track.coverUrl = item.artUri->toString();
    return track;
}

} // namespace orvo
