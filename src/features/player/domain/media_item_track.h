#pragma once

#include "features/player/domain/media_item.h"
#include "features/tracks/domain/track.h"

namespace orvo {

// The track a media item stands for, as far as the item tells it: no artist
// id, album id, genres, stream or local file.
Track trackFromMediaItem(const MediaItem &item);

} // namespace orvo
