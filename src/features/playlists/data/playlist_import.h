#pragma once

#include "core/utils/json_reader.h"
#include "features/playlists/data/playlist_link.h"
#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace orvo {

class DeezerClient;
class QobuzClient;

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
