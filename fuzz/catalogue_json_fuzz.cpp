// libFuzzer entry point for the catalogue mappings: any JSON object, read as
// a backend, Qobuz, Deezer, cached or Spotify record of a track, album,
// artist, playlist or search answer, must map or throw the mappings' own
// errors, never crash or throw anything else.
#include "core/utils/json_reader.h"
#include "features/albums/domain/album.h"
#include "features/artists/domain/artist.h"
#include "features/playlists/domain/playlist.h"
#include "features/search/domain/search_answer.h"
#include "features/spotify/domain/spotify_playlist.h"
#include "features/tracks/domain/track.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

namespace {

// Runs one mapping; a wrong type or a malformed date is the expected way to
// refuse a record, any other exception escapes and fails the run.
template <typename Mapping>
void map(Mapping &&mapping)
{
    try {
        mapping();
    } catch (const orvo::JsonTypeError &) {
    } catch (const orvo::PlaylistDateFormatError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return 0;
    const QJsonObject json = document.object();

    map([&] { orvo::Track::fromJson(json).toJson(); });
    map([&] { orvo::Track::fromQobuz(json).toJson(); });
    map([&] { orvo::Track::fromDeezer(json).toJson(); });
    map([&] { orvo::Track::fromCachedTrack(json).toJson(); });
    map([&] { orvo::Album::fromQobuz(json).toJson(); });
    map([&] { orvo::Album::fromDeezer(json).toJson(); });
    map([&] { orvo::Artist::fromQobuz(json).toJson(); });
    map([&] { orvo::Artist::fromDeezer(json).toJson(); });
    map([&] { orvo::Playlist::fromPlaylistRow(json).toJson(); });
    map([&] { orvo::SearchAnswer::fromJson(json); });
    map([&] { orvo::SpotifyPlaylistSummary::fromJson(orvo::JsonReader(json)); });
    map([&] { orvo::trackFromSpotify(orvo::JsonReader(json)); });
    return 0;
}
