#include "features/tracks/data/track_repository.h"

#include "core/utils/log_categories.h"
#include "database/track_cache_dao.h"
#include "features/tracks/data/catalogue_cache_writes.h"

#include <QDebug>

namespace orvo {

namespace {
// The track page's view of a cached row: no ISRC, no file path, no genres.
Track fromCacheRow(const CachedTrack &row)
{
    Track track;
    track.id = row.id;
    track.title = row.title;
    track.artistId = row.artistId.value_or(QString());
    track.artistName = row.artistName.value_or(QStringLiteral("Unknown Artist"));
    track.albumId = row.albumId;
    track.albumTitle = row.albumTitle;
    track.durationMs = row.durationMs;
    track.coverUrl = row.coverUrl;
    track.streamUrl = row.streamUrl;
    return track;
}
} // namespace

QCoro::Task<std::optional<Track>> TrackRepository::getTrack(QString id)
{
    auto &dao = db_->trackCacheDao();
    try {
        if (const auto row = co_await dao.getTrack(id))
            co_return fromCacheRow(*row);
    } catch (const std::exception &error) {
        qCWarning(catalogueLog).noquote()
            << "[TrackRepository] Cache read failed for" << id << ":" << error.what();
    }
    // As for albums and artists, a track that was fetched is shown even when
    // caching it failed.
    std::optional<Track> track;
    try {
        track = Track::fromQobuz(co_await qobuz_->getTrack(id));
        co_await dao.upsertTrack(trackCacheRow(*track));
    } catch (const std::exception &error) {
        qCWarning(catalogueLog).noquote()
            << "[TrackRepository] getTrack" << id << "failed:" << error.what();
    }
    co_return track;
}

} // namespace orvo
