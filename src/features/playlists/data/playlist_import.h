#pragma once

#include "core/utils/json_reader.h"
#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace orvo {

class DeezerClient;
class QobuzClient;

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

// The tracks a relayed playlist entry becomes. Durations are whole seconds
// (a fractional duration is truncated). Throw JsonTypeError on a value of the
// wrong type or an entry without an id.
Track trackFromDeezerPlaylistEntry(const JsonReader &entry);
Track trackFromQobuzPlaylistEntry(const JsonReader &entry);

// The first track of each id, in order.
QList<Track> withoutDuplicateIds(const QList<Track> &tracks);

// What an import fetched: the playlist's name and its importable tracks in
// source order, each id once, and how many entries the source listed.
struct FetchedPlaylist {
    QString name;
    QList<Track> tracks;
    int listed = 0;
};

// Reads a pasted Deezer or Qobuz playlist link through the relay clients.
class PlaylistLinkImporter {
public:
    // Follows one short link: the resolved address, or the link itself.
    using ShortLinkResolver = std::function<QCoro::Task<QString>(QString)>;

    PlaylistLinkImporter(std::shared_ptr<DeezerClient> deezer, std::shared_ptr<QobuzClient> qobuz,
                         ShortLinkResolver resolveShortLink);

    // `link` is trimmed and not empty. Throws PlaylistLinkError, the relay's
    // TransportError or JsonTypeError.
    QCoro::Task<FetchedPlaylist> fetch(QString link);

    // One HEAD request that follows no redirect; any failure leaves the link
    // as it is.
    static QCoro::Task<QString> resolveOverHttp(QString link);

private:
    std::shared_ptr<DeezerClient> deezer_;
    std::shared_ptr<QobuzClient> qobuz_;
    ShortLinkResolver resolveShortLink_;
};

} // namespace orvo
