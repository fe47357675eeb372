#pragma once

#include "core/network/deezer_client.h"
#include "core/network/qobuz_client.h"
#include "database/app_database.h"
#include "database/companions/cached_albums_companion.h"
#include "features/albums/domain/album.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace orvo {

// Albums for the album page: always refreshed from the source when it
// answers (and written to the cache), the cached copy when it does not.
// "deezer_" ids go to the Deezer relay, every other id to the Qobuz relay.
class AlbumRepository {
public:
    AlbumRepository(std::shared_ptr<QobuzClient> qobuz, std::shared_ptr<DeezerClient> deezer,
                    std::shared_ptr<AppDatabase> db)
        : qobuz_(std::move(qobuz)), deezer_(std::move(deezer)), db_(std::move(db))
    {
    }

    // The album with its tracks; absent when neither the source nor the
    // cache knows it. Never fails.
    QCoro::Task<std::optional<Album>> getAlbum(QString id);

private:
    QCoro::Task<std::optional<Album>> cachedAlbum(QString id);
    QCoro::Task<Album> fetchAlbum(QString id);

    std::shared_ptr<QobuzClient> qobuz_;
    std::shared_ptr<DeezerClient> deezer_;
    std::shared_ptr<AppDatabase> db_;
};

// The album's partial cache row, as catalogue reads write it: id, title,
// artistId, artistName, coverUrl, releaseDate, trackCount.
CachedAlbumsCompanion albumCacheRow(const Album &album);

} // namespace orvo
