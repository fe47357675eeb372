/*
 * Connects the playlist repository to the provider graph and derives the like state from it. The
 * playlist list gives the id of the liked-tracks playlist, that id selects a playlist with its
 * tracks, and the tracks answer whether one of them is liked; each step watches the one before it.
 * The toggle reads this chain, sends the opposite change to the repository and then invalidates
 * the cached answers the change made stale.
 */
#include "features/playlists/playlists_providers.h"

#include "core/network/api_client_provider.h"
#include "database/app_database_provider.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>

namespace orvo {

namespace {

QCoro::Task<std::optional<bool>> toggleLike(graph::Ref ref, std::shared_ptr<QSet<QString>> running,
                                            Track track)
{
    // A second press while the first is on its way would read the same
    // state and repeat the same change.
    if (running->contains(track.id))
        co_return std::nullopt;
    // QCoro tasks start at once and nothing is awaited between the check and this insert, so no
    // second call for the same track can slip in between.
    running->insert(track.id);
    // Runs on every way out, exceptions included; otherwise a refused change would leave the track
    // blocked for later presses.
    const auto done = qScopeGuard([running, id = track.id] { running->remove(id); });

    const std::optional<QString> likedId =
        co_await ref.container().readFuture(likedPlaylistIdProvider);
    if (!likedId)
        co_return std::nullopt;
    const bool liked = co_await ref.container().readFuture(isTrackLikedProvider(track.id));
    const auto repository = ref.read(playlistRepositoryProvider);
    if (liked)
        co_await repository->removeTrackFromPlaylist(*likedId, track.id);
    else
        co_await repository->addTrackToPlaylist(*likedId, track);
    // Reached only when the repository call did not throw. The playlist goes first because the
    // flag below is computed from its tracks.
    ref.invalidate(playlistDetailProvider(*likedId));
    ref.invalidate(isTrackLikedProvider(track.id));
    co_return !liked;
}

} // namespace

const graph::Provider<std::shared_ptr<PlaylistRepository>> playlistRepositoryProvider(
    [](graph::Ref &ref) {
        return PlaylistRepository::create(ref.watch(appDatabaseProvider),
                                          ref.watch(apiClientProvider));
    },
    {.name = "playlistRepositoryProvider"});

const graph::FutureProvider<QList<Playlist>> allPlaylistsProvider(
    [](graph::Ref ref) -> QCoro::Task<QList<Playlist>> {
        const auto repository = ref.watch(playlistRepositoryProvider);
        co_return co_await repository->getPlaylists();
    },
    {.name = "allPlaylistsProvider"});

const graph::Family<graph::FutureProvider<std::optional<Playlist>>, QString> playlistDetailProvider(
    [](graph::Ref ref, QString playlistId) -> QCoro::Task<std::optional<Playlist>> {
        const auto repository = ref.watch(playlistRepositoryProvider);
        co_return co_await repository->getPlaylist(playlistId);
    },
    {.name = "playlistDetailProvider"});

const graph::FutureProvider<std::optional<QString>> likedPlaylistIdProvider(
    [](graph::Ref ref) -> QCoro::Task<std::optional<QString>> {
        // An empty list, which is also the repository's last resort, reads as having no
        // liked-tracks playlist.
        const QList<Playlist> playlists = co_await ref.watchFuture(allPlaylistsProvider);
        for (const Playlist &playlist : playlists) {
            if (playlist.name == likedPlaylistName)
                co_return playlist.id;
        }
        co_return std::nullopt;
    },
    {.name = "likedPlaylistIdProvider"});

const graph::Family<graph::FutureProvider<bool>, QString> isTrackLikedProvider(
    [](graph::Ref ref, QString trackId) -> QCoro::Task<bool> {
        const std::optional<QString> likedId = co_await ref.watchFuture(likedPlaylistIdProvider);
        // A missing playlist and an unliked track both give false here, which is why toggleLike
        // checks the id itself before it relies on this answer.
        if (!likedId)
            co_return false;
        const std::optional<Playlist> liked =
            co_await ref.watchFuture(playlistDetailProvider(*likedId));
        if (!liked)
            co_return false;
        co_return std::any_of(liked->tracks.cbegin(), liked->tracks.cend(),
                              [&trackId](const Track &track) { return track.id == trackId; });
    },
    {.name = "isTrackLikedProvider"});

const graph::Provider<ToggleLikeTrack> toggleLikeTrackProvider(
    [](graph::Ref &ref) {
        // Copies of the returned function share this one set. While track A is being switched, a
        // second call for A gives nothing, but one for B goes ahead.
        auto running = std::make_shared<QSet<QString>>();
        return ToggleLikeTrack(
            [ref, running](Track track) { return toggleLike(ref, running, std::move(track)); });
    },
    {.name = "toggleLikeTrackProvider"});

} // namespace orvo
