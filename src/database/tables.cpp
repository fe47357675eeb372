/*
 * Describes the database's tables for the statement builders: the table name, its columns and its
 * primary key. A true flag marks a column that an insert must supply; a column listed without one
 * takes the default, false. The order of the columns here is the order in which Table::columnList
 * writes them. The tables hold vectors filled at program start, so a static initialiser in another
 * source file must not count on them being ready.
 */
#include "database/tables.h"

namespace orvo::tables {

const Table cachedTracks{"cached_tracks",
                         {{"id", true},
                          {"title", true},
                          {"artist_id"},
                          {"artist_name"},
                          {"album_id"},
                          {"album_title"},
                          {"duration_ms"},
                          {"cover_url"},
                          {"stream_url"},
                          {"isrc"},
                          {"local_file_path"},
                          {"genres"},
                          {"cached_at"}},
                         {"id"}};

const Table cachedArtists{"cached_artists",
                          {{"id", true},
                           {"name", true},
                           {"image_url"},
                           {"genres"},
                           {"disambiguation"},
                           {"country"},
                           {"cached_at"}},
                          {"id"}};

const Table cachedAlbums{"cached_albums",
                         {{"id", true},
                          {"title", true},
                          {"artist_id"},
                          {"artist_name"},
                          {"cover_url"},
                          {"release_date"},
                          {"track_count"},
                          {"genres"},
                          {"cached_at"}},
                         {"id"}};

const Table playlists{"playlists",
                      {{"id", true},
                       {"name", true},
                       {"description"},
                       {"is_public"},
                       {"cover_url"},
                       {"created_at"},
                       {"updated_at"}},
                      {"id"}};

// The key is the pair of playlist and track, so one playlist holds a given track once, while the
// same track may stand in many playlists.
const Table playlistTracks{
    "playlist_tracks",
    {{"playlist_id", true}, {"track_id", true}, {"position", true}, {"added_at"}},
    {"playlist_id", "track_id"}};

// The id is not required here, unlike in the catalogue tables: an insert may leave it out, but it
// must name the track.
const Table listeningHistory{"listening_history",
                             {{"id"},
                              {"track_id", true},
                              {"track_title"},
                              {"artist_name"},
                              {"cover_url"},
                              {"genres"},
                              {"listened_at"},
                              {"duration_listened_ms"}},
                             {"id"}};

// As in the history, the id may be left out; the track's id, its data and its position may not.
const Table queueItems{
    "queue_items", {{"id"}, {"track_id", true}, {"track_data", true}, {"position", true}}, {"id"}};

} // namespace orvo::tables
