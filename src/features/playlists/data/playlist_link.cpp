/*
 * Works out which catalogue and playlist id a link names, by looking for the domain as a substring
 * and then matching the id after "playlist/", and unpacks the target of a redirect. Deezer is
 * tested first.
 */
#include "features/playlists/data/playlist_link.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace orvo {

namespace {

// The first capture of the pattern in the text, or nothing.
std::optional<QString> firstCapture(const QRegularExpression &pattern, const QString &text)
{
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace

PlaylistLink parsePlaylistLink(const QString &typed, const QString &resolved)
{
    if (resolved.contains(playlist_links::deezerWebDomain)) {
        // Digits only: playlist/12345?x=1 gives 12345.
        static const QRegularExpression deezerId(QStringLiteral(R"(playlist/(\d+))"));
        const auto id = firstCapture(deezerId, resolved);
        if (!id)
            throw PlaylistLinkError("Invalid Deezer URL");
        return {PlaylistLink::Source::deezer, *id};
    }
    if (typed.contains(playlist_links::qobuzWebDomain)) {
        // Takes everything up to the next "/" or "?", so playlist/ab1?x=2 gives ab1.
        static const QRegularExpression qobuzId(QStringLiteral(R"(playlist/([^/?]+))"));
        const auto id = firstCapture(qobuzId, typed);
        if (!id)
            throw PlaylistLinkError("Invalid Qobuz URL");
        return {PlaylistLink::Source::qobuz, *id};
    }
    throw PlaylistLinkError("Unsupported URL. Please use Deezer or Qobuz.");
}

QString addressFromRedirect(const QString &location)
{
    // A nested address is percent-encoded inside the query; full decoding turns %2F back into "/",
    // which the id pattern needs.
    const QString dest =
        QUrlQuery(QUrl(location)).queryItemValue(QStringLiteral("dest"), QUrl::FullyDecoded);
    return dest.isEmpty() ? location : dest;
}

} // namespace orvo
