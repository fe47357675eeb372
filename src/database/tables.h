#pragma once

#include "database/table.h"

namespace orvo::tables {

// The seven tables, in the order the migration creates them.
extern const Table cachedTracks;
extern const Table cachedArtists;
extern const Table cachedAlbums;
extern const Table playlists;
extern const Table playlistTracks;
extern const Table listeningHistory;
extern const Table queueItems;

} // namespace orvo::tables
