#pragma once

#include "core/network/deezer_client.h"
#include "core/network/qobuz_client.h"
#include "database/app_database.h"
#include "database/companions/cached_artists_companion.h"
#include "features/artists/domain/artist.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace orvo {

// Artists for the artist page: always refreshed from the source when it
// answers (and written to the cache, with their albums), the cached copy
// when it does not. "deezer_" ids go to the Deezer relay, every other id to
// the Qobuz relay.
class ArtistRepository {
public:
    ArtistRepository(std::shared_ptr<QobuzClient> qobuz, std::shared_ptr<DeezerClient> deezer,
                     std::shared_ptr<AppDatabase> db)
        : qobuz_(std::move(qobuz)), deezer_(std::move(deezer)), db_(std::move(db))
    {
    }

    // The artist with its albums (Qobuz only); absent when neither the
    // source nor the cache knows it. Never fails.
    QCoro::Task<std::optional<Artist>> getArtist(QString id);

private:
    QCoro::Task<std::optional<Artist>> cachedArtist(QString id);
    QCoro::Task<Artist> fetchArtist(QString id);

    std::shared_ptr<QobuzClient> qobuz_;
    std::shared_ptr<DeezerClient> deezer_;
    std::shared_ptr<AppDatabase> db_;
};

// The artist's partial cache row, as catalogue reads write it: id, name,
// imageUrl, disambiguation, country.
CachedArtistsCompanion artistCacheRow(const Artist &artist);

} // namespace orvo
