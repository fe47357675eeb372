/*
 * Builds a fixed in-memory music catalogue from two literal tables and answers lookups on it. The
 * constructor numbers artists, albums and tracks by table position, links them by vector index,
 * then marks a few special cases and derives two playlists. No other method changes the vectors,
 * so the pointers and references that lookups return stay valid while the Catalogue lives. Lookups
 * by id take text, scan linearly and return null for a miss or a malformed number.
 */
#include "catalogue.h"

#include <charconv>
#include <cstdio>

namespace orvo::standin {

namespace {

// The artist field is a position in kArtists and is used unchecked, so it must stay within 0 to 4
// for the present five entries.
struct AlbumSeed {
    int artist;
    const char *title;
    const char *releaseDate;
    const char *label;
    std::vector<const char *> tracks;
};

const std::vector<std::pair<const char *, const char *>> kArtists = {
    {"Lumen Drift", "Electronic"},    {"Les Marées Basses", "Chanson"},
    {"Kestrel Avenue", "Indie Rock"}, {"Nadia Solenne", "Jazz"},
    {"Orbit Ferns", "Electronic"},
};

// The order is part of the data: ids, sources, track indexes and the special cases that the
// constructor sets by position all follow from it. Appending an album keeps the existing ids, but
// the track without lyrics and the Deezer playlist still shift, since both are counted from the
// last track.
const std::vector<AlbumSeed> kAlbums = {
    {0,
     "Night Transit",
     "2021-04-16",
     "Quiet Current Records",
     {"Platform Nine", "Sodium Skyline", "Last Train Home", "Interlude (Tunnel Lights)", "Overpass",
      "Terminal Bloom"}},
    {1,
     "Sur la jetée",
     "2019-06-07",
     "Éditions du Port",
     {"Le phare", "Marée haute", "Les mouettes", "Dimanche gris", "Sel et sable",
      "Au bout du quai"}},
    {2,
     "Paper Satellites",
     "2020-02-21",
     "Hollow Tree Music",
     {"Static Bloom", "Paper Satellites", "Northbound", "Coffee at Midnight", "Glass Houses"}},
    {3,
     "Velvet Hours",
     "2018-10-12",
     "Blue Lantern",
     {"Velvet Hours", "Slow Rain on Fifth", "A Quiet Yes", "Moonlit Standards", "Second Cup",
      "After the Set"}},
    {4,
     "Moss & Chrome",
     "2022-05-20",
     "Neon Orchard",
     {"Moss & Chrome", "Fern Circuit", "Photosynth", "Canopy Drive", "Rootless"}},
    {0,
     "Glass Horizons",
     "2023-09-29",
     "Quiet Current Records",
     {"Prism Walk", "Refraction", "Horizon Line", "Cold Light", "Shatterproof"}},
    {1,
     "Cartes postales",
     "2022-11-18",
     "Éditions du Port",
     {"Carte de Lisbonne", "Bons baisers", "Le train de nuit", "Timbre bleu", "Retour à Brest"}},
    {2,
     "Long Way to Noon",
     "2024-03-08",
     "Hollow Tree Music",
     {"First Light", "Long Way to Noon", "Gravel Road", "Weathervane", "Porch Songs",
      "Dusk Again"}},
};

// Accepts text only when from_chars consumes all of it: "700101" gives 700101, while "", "12x", "
// 12", "+12" and a number too large for int give nullopt. Leading zeros pass, so "0700101" finds
// the same track.
std::optional<int> parseNumber(const std::string &text)
{
    int value = 0;
    const auto *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::string stripPrefix(const std::string &id)
{
    // At most one prefix is removed: "deezer_700103" becomes "700103", but "qobuz_deezer_5"
    // becomes "deezer_5", which parseNumber then rejects.
    for (const char *prefix : {"qobuz_", "deezer_"}) {
        const std::string p = prefix;
        if (id.rfind(p, 0) == 0)
            return id.substr(p.size());
    }
    return id;
}

} // namespace

Catalogue::Catalogue()
{
    for (size_t a = 0; a < kArtists.size(); ++a) {
        CatalogueArtist artist;
        artist.id = 4101 + static_cast<int>(a);
        artist.deezerId = 9201 + static_cast<int>(a);
        artist.name = kArtists[a].first;
        artist.genre = kArtists[a].second;
        artist.pictureAsString = a % 2 == 1;
        artists_.push_back(artist);
    }
    for (size_t b = 0; b < kAlbums.size(); ++b) {
        const auto &seed = kAlbums[b];
        CatalogueAlbum album;
        album.id = 30201 + static_cast<int>(b);
        album.title = seed.title;
        album.artistIndex = seed.artist;
        album.releaseDate = seed.releaseDate;
        album.label = seed.label;
        char upc[32];
        // The id is padded to six digits for a 13-digit result: album 30201 gets 3770012030201.
        std::snprintf(upc, sizeof upc, "3770012%06d", album.id);
        album.upc = upc;
        album.source = b % 2 == 0 ? "qobuz" : "deezer";
        for (size_t n = 0; n < seed.tracks.size(); ++n) {
            CatalogueTrack track;
            // The position the track will have in tracks_, so it must be read before the push_back
            // below. It runs on across albums; id, duration and ISRC derive from it.
            track.index = static_cast<int>(tracks_.size());
            track.id = 700101 + track.index;
            track.title = seed.tracks[n];
            track.albumIndex = static_cast<int>(b);
            track.artistIndex = seed.artist;
            track.trackNumber = static_cast<int>(n) + 1;
            // Gives 20 to 40 seconds: index 0 gives 20, index 1 gives 33, index 2 gives 20 + 26 %
            // 21 = 25. As 13 and 21 share no factor, a length comes back only after 21 tracks.
            track.durationSec = 20 + (track.index * 13) % 21;
            char isrc[32];
            std::snprintf(isrc, sizeof isrc, "FRORV25%05d", track.index + 1);
            track.isrc = isrc;
            album.trackIndexes.push_back(track.index);
            tracks_.push_back(track);
        }
        artists_[static_cast<size_t>(seed.artist)].albumIndexes.push_back(static_cast<int>(b));
        albums_.push_back(album);
    }
    // Positions 4 and 5 are "Moss & Chrome", whose source is qobuz, and "Glass Horizons", whose
    // source is deezer, so each flag sits on an album of the service it concerns. Reordering
    // kAlbums would break that match.
    albums_[4].withoutTrackCount = true;
    albums_[5].unknownToDeezerRelay = true;
    // Lyrics: most tracks are synced; a few have plain text only, one is an
    // instrumental and one has nothing at all.
    tracks_[3].lyrics = LyricsKind::instrumental;
    for (int plain : {9, 16, 27, 38})
        tracks_[static_cast<size_t>(plain)].lyrics = LyricsKind::plainOnly;
    tracks_.back().lyrics = LyricsKind::none;

    CataloguePlaylist qobuz{9001, "qobuz", "Orvo Sélection", "A tour of the demo catalogue", {}};
    CataloguePlaylist deezer{908622001, "deezer", "Orvo Discoveries", "Deep cuts", {}};
    // Steps of 3 from the front pick 15 of the 44 tracks (0, 3 up to 42). The next loop steps back
    // by 4 from the last track and picks 11 (43, 39 down to 3).
    for (int i = 0; i < static_cast<int>(tracks_.size()); i += 3)
        qobuz.trackIndexes.push_back(i);
    for (int i = static_cast<int>(tracks_.size()) - 1; i >= 0; i -= 4)
        deezer.trackIndexes.push_back(i);
    playlists_ = {qobuz, deezer};
}

const CatalogueArtist &Catalogue::artistOf(const CatalogueTrack &track) const
{
    // The index is not checked, so the track must come from this catalogue.
    return artists_[static_cast<size_t>(track.artistIndex)];
}

const CatalogueAlbum &Catalogue::albumOf(const CatalogueTrack &track) const
{
    return albums_[static_cast<size_t>(track.albumIndex)];
}

const CatalogueTrack *Catalogue::trackById(const std::string &id) const
{
    const auto number = parseNumber(id);
    for (const auto &track : tracks_)
        if (number && track.id == *number)
            return &track;
    return nullptr;
}

const CatalogueAlbum *Catalogue::albumById(const std::string &id) const
{
    const auto number = parseNumber(id);
    for (const auto &album : albums_)
        if (number && album.id == *number)
            return &album;
    return nullptr;
}

const CatalogueArtist *Catalogue::artistById(const std::string &id) const
{
    const auto number = parseNumber(id);
    for (const auto &artist : artists_)
        if (number && artist.id == *number)
            return &artist;
    return nullptr;
}

const CatalogueArtist *Catalogue::artistByDeezerId(const std::string &id) const
{
    const auto number = parseNumber(id);
    for (const auto &artist : artists_)
        if (number && artist.deezerId == *number)
            return &artist;
    return nullptr;
}

const CataloguePlaylist *Catalogue::playlistById(const std::string &source,
                                                 const std::string &id) const
{
    // Ids are compared as text here, so "09001" finds nothing although parseNumber would accept
    // it.
    for (const auto &playlist : playlists_)
        if (playlist.source == source && std::to_string(playlist.id) == id)
            return &playlist;
    return nullptr;
}

const CatalogueTrack *Catalogue::trackByIsrc(const std::string &isrc) const
{
    for (const auto &track : tracks_)
        if (track.isrc == isrc)
            return &track;
    return nullptr;
}

const CatalogueTrack *Catalogue::trackByProgramId(const std::string &programId) const
{
    // What follows this prefix is an ISRC, not a number: "spotify_FRORV2500001" finds track
    // 700101.
    const std::string spotify = "spotify_";
    if (programId.rfind(spotify, 0) == 0)
        return trackByIsrc(programId.substr(spotify.size()));
    return trackById(stripPrefix(programId));
}

std::vector<int> Catalogue::interleavedTrackIndexes() const
{
    std::vector<int> order;
    // Each round takes one track from every album that still has one: 0, 6, 12, 17, 23, 28, 33,
    // 38, then 1, 7 and so on. The loop ends because each track is listed in exactly one album; a
    // track that no album lists would keep it running forever.
    for (size_t round = 0; order.size() < tracks_.size(); ++round)
        for (const auto &album : albums_)
            if (round < album.trackIndexes.size())
                order.push_back(album.trackIndexes[round]);
    return order;
}

} // namespace orvo::standin
