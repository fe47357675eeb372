#pragma once

#include <QString>

#include <stdexcept>

namespace orvo {

// A pasted link that names no playlist the program can import. Its text is
// what the screen shows after "Error: Exception: ".
class PlaylistLinkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The domains the link import recognises.
namespace playlist_links {
inline const QString deezerShortLinkDomain = QStringLiteral("link.deezer.com");
inline const QString deezerWebDomain = QStringLiteral("deezer.com");
inline const QString qobuzWebDomain = QStringLiteral("qobuz.com");
inline const QString spotifyWebDomain = QStringLiteral("open.spotify.com");
// Followed by a Spotify playlist id, the address an import button imports.
inline const QString spotifyPlaylistPrefix = QStringLiteral("https://open.spotify.com/playlist/");
inline const QString exampleDeezerLink =
    QStringLiteral("https://www.deezer.com/playlist/908622001");
} // namespace playlist_links

// Which catalogue a pasted link names and the playlist's id there.
struct PlaylistLink {
    enum class Source { deezer, qobuz };
    Source source = Source::deezer;
    QString id;

    friend bool operator==(const PlaylistLink &, const PlaylistLink &) = default;
};

// The playlist a link names. `typed` is the pasted text, `resolved` the
// address a short link led to (the typed text otherwise): a Deezer playlist
// is read from the resolved address, a Qobuz one from the typed text.
// Throws PlaylistLinkError.
PlaylistLink parsePlaylistLink(const QString &typed, const QString &resolved);

// Where a short link's redirect leads: the location's "dest" query
// parameter, or the whole location when it has none.
QString addressFromRedirect(const QString &location);

} // namespace orvo
