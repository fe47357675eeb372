#pragma once

#include "core/network/api_client.h"
#include "database/app_database.h"
#include "features/playlists/domain/playlist.h"
#include "features/search/domain/search_answer.h"
#include "features/search/domain/search_results.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace orvo {

// Searches the catalogue through the backend's unified search and the user's
// own public playlists locally. Every catalogue item found is written to the
// track cache, without holding up the result.
class SearchRepository {
public:
    // The user's playlists, as the playlist repository reads them.
    using PlaylistSource = std::function<QCoro::Task<QList<Playlist>>()>;

    static constexpr int backendLimit = 25;
    static constexpr int shownPerKind = 5;
    static constexpr int playlistLimit = 25;

    SearchRepository(std::shared_ptr<ApiClient> api, std::shared_ptr<AppDatabase> db,
                     PlaylistSource playlists)
        : api_(std::move(api)), db_(std::move(db)), playlists_(std::move(playlists))
    {
    }

    // Up to 5 items of each kind with the catalogue totals. A blank query
    // sends nothing. Never fails: a failure logs "SearchAll Error: " and
    // gives the empty result.
    QCoro::Task<SearchResults> searchAll(QString query);
    QCoro::Task<QList<Track>> searchTracks(QString query);
    QCoro::Task<QList<Album>> searchAlbums(QString query);
    QCoro::Task<QList<Artist>> searchArtists(QString query);
    // The user's public playlists whose name contains the query, ignoring
    // case; up to 25. Fails when the playlists cannot be read.
    QCoro::Task<QList<Playlist>> searchPlaylists(QString query);

    // Starts writing every item of the answer to the track cache and returns
    // at once. Items without an id are left out: they would all share one row.
    void startCacheWrites(const SearchAnswer &answer);

private:
    std::shared_ptr<ApiClient> api_;
    std::shared_ptr<AppDatabase> db_;
    PlaylistSource playlists_;
};

} // namespace orvo
