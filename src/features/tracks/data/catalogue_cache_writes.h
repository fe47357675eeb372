#pragma once

#include "database/app_database.h"
#include "database/companions/cached_tracks_companion.h"
#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace orvo {

// The partial cache rows catalogue reads write (albums and artists have
// theirs beside their repositories). Only the columns a catalogue record
// knows are present, so a downloaded file's path, a stream URL and the
// caching time of an existing row stay as they are.

// id, title, artistId, artistName, albumId, albumTitle, durationMs, coverUrl.
CachedTracksCompanion trackCacheRow(const Track &track);

// Starts a write to the track cache and does not wait for it. Its failure is
// not reported: the cache is a convenience, the caller's result stands.
void startCacheWrite(std::shared_ptr<AppDatabase> db,
                     std::function<QCoro::Task<>(TrackCacheDao &)> write);

} // namespace orvo
