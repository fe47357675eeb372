/*
 * Maps Spotify's JSON objects to the program's playlist and track types and extracts the playlist
 * id from a link. Optional fields that are absent fall back to defaults or stay empty, whereas a
 * track without a name or ISRC gives no result at all.
 */
#include "features/spotify/domain/spotify_playlist.h"

#include "features/spotify/domain/spotify_error.h"

#include <QRegularExpression>

namespace orvo {

namespace {

// The "url" of the first element of a list of images, when there is one.
std::optional<QString> firstImageUrl(const std::optional<QJsonArray> &images)
{
    if (!images || images->isEmpty())
        return std::nullopt;
    return JsonReader::of(images->first(), "image").string({"url"});
}

} // namespace

SpotifyPlaylistSummary SpotifyPlaylistSummary::fromJson(const JsonReader &playlist)
{
    SpotifyPlaylistSummary summary;
    summary.id = playlist.string({"id"}).value_or(QString());
    summary.name = playlist.string({"name"}).value_or(QString());
    summary.image = firstImageUrl(playlist.list({"images"}));
    summary.tracksUrl = playlist.string({"href"}).value_or(QString());
    if (const auto owner = playlist.object({"owner"}))
        summary.owner = owner->string({"id"});
    return summary;
}

std::optional<Track> trackFromSpotify(const JsonReader &track)
{
    const auto name = track.string({"name"});
    if (!name)
        return std::nullopt;
    std::optional<QString> isrc;
    if (const auto externalIds = track.object({"external_ids"}))
        isrc = externalIds->string({"isrc"});
    // A blank ISRC counts as missing; otherwise such tracks would share practically the same id.
    if (!isrc || isrc->trimmed().isEmpty())
        return std::nullopt;

    Track result;
    // The ISRC "USABC1234567" gives the id "spotify_USABC1234567", which getPlaylistData() uses to
    // find duplicates.
    result.id = QStringLiteral("spotify_") + *isrc;
    result.title = *name;
    result.artistName = QStringLiteral("Unknown Artist");
    // Only the first listed artist is kept; the placeholder stays when there is none or it has no
    // name.
    if (const auto artists = track.list({"artists"}); artists && !artists->isEmpty()) {
        if (const auto artist = JsonReader::of(artists->first(), "artist").string({"name"}))
            result.artistName = *artist;
    }
    result.durationMs = track.integer({"duration_ms"}).value_or(0);
    if (const auto album = track.object({"album"}))
        result.coverUrl = firstImageUrl(album->list({"images"}));
    result.isrc = isrc;
    return result;
}

QString spotifyPlaylistId(const QString &link)
{
    static const QRegularExpression lettersAndDigits(QStringLiteral("^[A-Za-z0-9]+$"));
    const QStringList segments = link.split(QLatin1Char('/'));
    // The bound i + 1 leaves out the last segment, so reading the one after "playlist" stays in
    // range.
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        if (segments[i] != QLatin1String("playlist"))
            continue;
        // Cuts off the query: "abc123?si=x" becomes "abc123".
        const QString id = segments[i + 1].section(QLatin1Char('?'), 0, 0);
        if (lettersAndDigits.match(id).hasMatch())
            return id;
        // Only the first "playlist" segment is tried; a bad id after it rejects the link.
        break;
    }
    throw SpotifyError(QStringLiteral("Invalid Spotify playlist URL"));
}

} // namespace orvo
