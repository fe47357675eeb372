#pragma once

#include "database/companions/cached_albums_companion.h"
#include "database/companions/cached_artists_companion.h"
#include "database/companions/cached_tracks_companion.h"
#include "database/rows/cached_album.h"
#include "database/rows/cached_artist.h"
#include "database/rows/cached_track.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace orvo {

class AppDatabase;

// The one access path to the catalogue cache: cached_tracks, cached_albums
// and cached_artists. It decides nothing about freshness and never deletes.
// Every operation raises the database's errors to its caller.
class TrackCacheDao {
public:
    explicit TrackCacheDao(AppDatabase &db) : db_(db) {}

    QCoro::Task<std::optional<CachedTrack>> getTrack(QString id);
    // Insert, or on an existing id set only the present columns (cached_at
    // and any absent column keep their stored values).
    QCoro::Task<> upsertTrack(CachedTracksCompanion track);
    // One transaction: every item in list order, or none of them.
    QCoro::Task<> upsertTracks(QList<CachedTracksCompanion> tracks);
    // Sets the present columns of a cached track; never inserts. Gives the
    // number of rows changed (0 or 1).
    QCoro::Task<int> updateTrack(QString id, CachedTracksCompanion track);
    // An album's tracks as its relay listed them, in one transaction: each
    // upserted, then moved to the end of the storage order, so that the
    // album reads back in album order even when a search cached some of its
    // tracks earlier.
    QCoro::Task<> upsertAlbumTracks(QList<CachedTracksCompanion> tracks);
    // In storage order.
    QCoro::Task<QList<CachedTrack>> getTracksByAlbum(QString albumId);

    QCoro::Task<> upsertAlbum(CachedAlbumsCompanion album);
    QCoro::Task<std::optional<CachedAlbum>> getAlbum(QString id);

    QCoro::Task<> upsertArtist(CachedArtistsCompanion artist);
    QCoro::Task<std::optional<CachedArtist>> getArtist(QString id);

    // Rows of the three tables in one transaction (one commit, not one per
    // row): every item in list order, or none of them.
    QCoro::Task<> upsertCatalogue(QList<CachedTracksCompanion> tracks,
                                  QList<CachedAlbumsCompanion> albums,
                                  QList<CachedArtistsCompanion> artists);

private:
    AppDatabase &db_;
};

} // namespace orvo
