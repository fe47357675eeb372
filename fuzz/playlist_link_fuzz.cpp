// libFuzzer entry point for pasted playlist links: the text typed, then after
// a newline the address a short link resolved to. Deezer, Qobuz and Spotify
// links and short-link redirects must parse or be refused with the parsers'
// own errors, and an id read is never empty.
#include "features/playlists/data/playlist_link.h"
#include "features/spotify/domain/spotify_error.h"
#include "features/spotify/domain/spotify_playlist.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    const QString typed = newline < 0 ? text : text.left(newline);
    const QString resolved = newline < 0 ? orvo::addressFromRedirect(text)
                                         : orvo::addressFromRedirect(text.mid(newline + 1));
    for (const QString &address : {resolved, typed}) {
        try {
            if (orvo::parsePlaylistLink(typed, address).id.isEmpty())
                std::abort();
        } catch (const orvo::PlaylistLinkError &) {
        }
    }
    try {
        if (orvo::spotifyPlaylistId(typed).isEmpty())
            std::abort();
    } catch (const orvo::SpotifyError &) {
    }
    return 0;
}
