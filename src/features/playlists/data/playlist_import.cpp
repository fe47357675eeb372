/*
 * Turns a pasted Deezer or Qobuz link into a named list of tracks. A Deezer short link is first
 * resolved to its full address, then the link parser picks the catalogue and id, and the matching
 * client returns the playlist as JSON. Entries become tracks whose ids carry a catalogue prefix,
 * and repeated ids are dropped last, after the entries have been counted.
 */
#include "features/playlists/data/playlist_import.h"

#include "core/network/deezer_client.h"
#include "core/network/qobuz_client.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QUrl>

#include <chrono>

namespace orvo {

namespace {

constexpr std::chrono::seconds kShortLinkTimeout{15};

// The name of a nested object's field ("artist" -> "name"), if any.
std::optional<QString> nestedName(const JsonReader &entry, const char *key)
{
    const auto object = entry.object({key});
    return object ? object->string({"name"}) : std::nullopt;
}

// Seconds as whole milliseconds; fractions of a second are dropped.
qint64 durationMsFromSeconds(const JsonReader &entry)
{
    // A missing duration counts as 0; 215 seconds becomes 215000.
    return entry.integer({"duration"}).value_or(0) * 1000;
}

// Keeps the source order. A missing list gives no tracks, while an entry the converter rejects
// throws and ends the whole import.
QList<Track> tracksOf(const std::optional<QJsonArray> &entries,
                      Track (*toTrack)(const JsonReader &))
{
    QList<Track> tracks;
    if (!entries)
        return tracks;
    for (const QJsonValue &entry : *entries)
        tracks.append(toTrack(JsonReader::of(entry, "playlist entry")));
    return tracks;
}

} // namespace

Track trackFromDeezerPlaylistEntry(const JsonReader &entry)
{
    Track track;
    // The prefix keeps the two catalogues' ids apart: 123 becomes deezer_123 here and qobuz_123 in
    // the other converter.
    track.id = QStringLiteral("deezer_") + entry.requiredText({"id"});
    track.title = entry.string({"title"}).value_or(QStringLiteral("Unknown"));
    track.artistName = nestedName(entry, "artist").value_or(QStringLiteral("Unknown Artist"));
    track.isrc = entry.string({"isrc"});
    if (const auto album = entry.object({"album"}))
        track.coverUrl = album->string({"cover_xl", "cover_big", "cover_medium"});
    track.durationMs = durationMsFromSeconds(entry);
    return track;
}

Track trackFromQobuzPlaylistEntry(const JsonReader &entry)
{
    Track track;
    track.id = QStringLiteral("qobuz_") + entry.requiredText({"id"});
    track.title = entry.string({"title"}).value_or(QStringLiteral("Unknown"));
    track.artistName = nestedName(entry, "performer").value_or(QStringLiteral("Unknown Artist"));
    track.isrc = entry.string({"isrc"});
    // The cover sits two objects deep; without either object the track simply has none.
    if (const auto album = entry.object({"album"}))
        if (const auto image = album->object({"image"}))
            track.coverUrl = image->string({"large"});
    track.durationMs = durationMsFromSeconds(entry);
    return track;
}

QList<Track> withoutDuplicateIds(const QList<Track> &tracks)
{
    QList<Track> kept;
    QSet<QString> seen;
    for (const Track &track : tracks) {
        // Ids a, b, a give a, b: the later entry is dropped even if its other fields differ.
        if (seen.contains(track.id))
            continue;
        seen.insert(track.id);
        kept.append(track);
    }
    return kept;
}

PlaylistLinkImporter::PlaylistLinkImporter(std::shared_ptr<DeezerClient> deezer,
                                           std::shared_ptr<QobuzClient> qobuz,
                                           ShortLinkResolver resolveShortLink)
    : deezer_(std::move(deezer)), qobuz_(std::move(qobuz)),
      resolveShortLink_(std::move(resolveShortLink))
{
}

QCoro::Task<FetchedPlaylist> PlaylistLinkImporter::fetch(QString link)
{
    QString resolved = link;
    // Only a link on the short domain costs a request; otherwise the resolved address is the typed
    // text.
    if (link.contains(playlist_links::deezerShortLinkDomain))
        resolved = co_await resolveShortLink_(link);
    // A short link that stayed unresolved still contains deezer.com, so without a playlist number
    // in it the parser reports an invalid Deezer link, not an unsupported one.
    const PlaylistLink target = parsePlaylistLink(link, resolved);

    FetchedPlaylist fetched;
    QList<Track> tracks;
    if (target.source == PlaylistLink::Source::deezer) {
        const JsonReader playlist(co_await deezer_->getPlaylist(target.id));
        fetched.name = playlist.string({"title"}).value_or(QStringLiteral("Imported Playlist"));
        const auto listed = playlist.object({"tracks"});
        tracks =
            tracksOf(listed ? listed->list({"data"}) : std::nullopt, &trackFromDeezerPlaylistEntry);
    } else {
        const JsonReader playlist(co_await qobuz_->getPlaylist(target.id));
        fetched.name = playlist.string({"name"}).value_or(QStringLiteral("Imported Playlist"));
        const auto listed = playlist.object({"tracks"});
        tracks =
            tracksOf(listed ? listed->list({"items"}) : std::nullopt, &trackFromQobuzPlaylistEntry);
    }
    // Counted before duplicates go: 50 entries with 2 repeats give listed 50 and 48 tracks.
    fetched.listed = static_cast<int>(tracks.size());
    fetched.tracks = withoutDuplicateIds(tracks);
    co_return fetched;
}

QCoro::Task<QString> PlaylistLinkImporter::resolveOverHttp(QString link)
{
    QNetworkAccessManager http;
    QNetworkRequest request{QUrl(link)};
    // Redirects are not followed, so that the location header can be read from this reply.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Declared after the manager so that it is destroyed first: the manager is the reply's parent,
    // and would otherwise delete an object this pointer deletes again.
    std::unique_ptr<QNetworkReply> reply(http.head(request));
    const bool finished = co_await qCoro(reply.get()).waitForFinished(kShortLinkTimeout);
    if (!finished)
        co_return link;
    // A redirect (or an error answer) that names a location leads there;
    // anything else keeps the link as typed.
    const QString location = QString::fromUtf8(reply->rawHeader("location"));
    co_return location.isEmpty() ? link : addressFromRedirect(location);
}

} // namespace orvo
