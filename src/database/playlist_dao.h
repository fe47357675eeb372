#pragma once

#include "database/companions/playlist_tracks_companion.h"
#include "database/companions/playlists_companion.h"
#include "database/rows/cached_track.h"
#include "database/rows/playlist_row.h"
#include "database/rows/playlist_track_entry.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class AppDatabase;

// The local copy of the user's playlists: playlists and playlist_tracks.
// Keeps positions 0..n-1 in playing order after a removal or a move, and sets
// a playlist's updated_at to now whenever its entries change. Errors reach
// the caller; an operation of several statements is not atomic.
class PlaylistDao {
public:
    explicit PlaylistDao(AppDatabase &db) : db_(db) {}

    // Most recently changed first.
    QCoro::Task<QList<PlaylistRow>> getAllPlaylists();
    QCoro::Task<std::optional<PlaylistRow>> getPlaylistById(QString playlistId);
    // The playlist's cached tracks in position order; an entry whose track is
    // not in the cache is left out.
    QCoro::Task<QList<CachedTrack>> getPlaylistTracks(QString playlistId);
    // Every entry, cached track or not.
    QCoro::Task<int> getTrackCount(QString playlistId);

    // A plain insert: fails when the id exists.
    QCoro::Task<> createPlaylist(PlaylistsCompanion playlist);
    QCoro::Task<> upsertPlaylist(PlaylistsCompanion playlist);
    QCoro::Task<> updatePlaylist(QString playlistId, PlaylistsCompanion playlist);
    // The entries, then the row: two statements.
    QCoro::Task<> deletePlaylist(QString playlistId);
    QCoro::Task<> clearPlaylistTracks(QString playlistId);
    // Every playlist and every entry, in one transaction (the local copy of
    // an account that signs out), but the entries of the playlists named in
    // keepEntriesOf.
    QCoro::Task<> clearAllPlaylists(QStringList keepEntriesOf = {});

    // Appends at the greatest position + 1 and touches the playlist; a track
    // already in the playlist fails with a constraint error.
    QCoro::Task<> addTrackToPlaylist(QString playlistId, QString trackId);
    // Appends the tracks in list order in one transaction (all or none), then
    // touches the playlist.
    QCoro::Task<> addTracksToPlaylist(QString playlistId, QStringList trackIds);
    // Makes the entries exactly trackIds at positions 0..n-1 in one
    // transaction, so that two refreshes of one playlist cannot interleave,
    // then touches the playlist.
    QCoro::Task<> replacePlaylistTracks(QString playlistId, QStringList trackIds);
    // Deletes the entry, renumbers the rest 0..n-1 and touches the playlist.
    QCoro::Task<> removeTrackFromPlaylist(QString playlistId, QString trackId);
    // Moves the track at oldIndex of the cached-track list so that it ends at
    // newIndex (0 -> 2 in A, B, C, D gives B, C, A, D), renumbers that list and
    // touches the playlist. An index outside the list changes nothing.
    QCoro::Task<> reorderTrack(QString playlistId, int oldIndex, int newIndex);

    QCoro::Task<QStringList> getPlaylistsContainingTrack(QString trackId);

private:
    // Greatest position of the playlist's entries; -1 without entries.
    QCoro::Task<qint64> _getMaxPosition(QString playlistId);
    // Sets updated_at to now; nothing when the playlist has no row.
    QCoro::Task<> _touchPlaylist(QString playlistId);
    QCoro::Task<> _reindexPositions(QString playlistId);

    AppDatabase &db_;
};

} // namespace orvo
