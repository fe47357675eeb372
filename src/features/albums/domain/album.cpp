/*
 * Maps relayed Qobuz and Deezer album records to Album, and Album to JSON, log text and a hash.
 * Both mappers fill the id, title and cover first, then pass the half-built album to albumTracks,
 * which maps each item and lets asTrackOf fill its gaps from the album. The track count comes last
 * because it falls back to the number of mapped tracks.
 */
#include "features/albums/domain/album.h"

#include "core/utils/json_reader.h"
#include "core/utils/ordered_json.h"

#include <QHashFunctions>
#include <QJsonArray>

namespace orvo {

namespace {

const QString kUnknownAlbum = QStringLiteral("Unknown Album");
const QString kUnknownArtist = QStringLiteral("Unknown Artist");

// Album track records either omit their album (Qobuz) or name it by the
// bare source number (Deezer); either way they belong to this album, and
// the cache finds an album's tracks by the album's own id.
Track asTrackOf(Track track, const Album &album, const QString &prefix)
{
    if (!track.coverUrl && album.coverUrl)
        track.coverUrl = album.coverUrl;
    // With album "deezer_302" and prefix "deezer_", a track whose albumId is "302" matches through
    // the third test and is rewritten to "deezer_302". A track that names a different album keeps
    // its own albumId, and its missing title is not filled from this one.
    if (!track.albumId || *track.albumId == album.id || prefix + *track.albumId == album.id) {
        track.albumId = album.id;
        if (!track.albumTitle)
            track.albumTitle = album.title;
    }
    return track;
}

// Reads the id, title and coverUrl of the album, so these must be set before the call. A record
// without a track list gives an empty list, not an error.
QList<Track> albumTracks(const std::optional<QJsonArray> &items, const Album &album,
                         const QString &prefix, Track (*map)(const QJsonObject &))
{
    QList<Track> tracks;
    if (!items)
        return tracks;
    tracks.reserve(items->size());
    // Nothing is caught here: one item of the wrong JSON type fails the whole album instead of
    // being dropped.
    for (const QJsonValue &item : *items)
        tracks.append(asTrackOf(map(JsonReader::of(item, "track").json()), album, prefix));
    return tracks;
}

} // namespace

Album Album::fromQobuz(const QJsonObject &json)
{
    static const QString prefix = QStringLiteral("qobuz_");
    const JsonReader r(json);
    const auto artist = r.object({"artist"});
    const auto image = r.object({"image"});
    const auto tracks = r.object({"tracks"});

    Album a;
    a.id = prefix + r.requiredText({"id"});
    a.title = r.string({"title"}).value_or(kUnknownAlbum);
    // Without an artist the id is an empty string, not an absent value, and the two compare and
    // hash as different.
    a.artistId = artist ? artist->text({"id"}).value_or(QString()) : QString();
    a.artistName = (artist ? artist->string({"name"}) : std::nullopt).value_or(kUnknownArtist);
    a.coverUrl = image ? image->string({"large", "small"}) : std::nullopt;
    a.releaseDate = r.string({"release_date_original", "release_date_stream"});
    a.tracks =
        albumTracks(tracks ? tracks->list({"items"}) : std::nullopt, a, prefix, &Track::fromQobuz);
    // The relay's own count wins over the list: tracks_count 40 with 25 listed items gives 40, and
    // 25 only when the count is missing.
    a.trackCount = r.integer({"tracks_count"}).value_or(a.tracks.size());
    return a;
}

Album Album::fromDeezer(const QJsonObject &json)
{
    static const QString prefix = QStringLiteral("deezer_");
    const JsonReader r(json);
    const auto artist = r.object({"artist"});
    const auto tracks = r.object({"tracks"});

    Album a;
    a.id = prefix + r.requiredText({"id"});
    a.title = r.string({"title"}).value_or(kUnknownAlbum);
    a.artistId = deezerArtistId(json);
    a.artistName = (artist ? artist->string({"name"}) : std::nullopt).value_or(kUnknownArtist);
    a.coverUrl = r.string({"cover_xl", "cover_big", "cover_medium"});
    a.releaseDate = r.string({"release_date"});
    a.tracks =
        albumTracks(tracks ? tracks->list({"data"}) : std::nullopt, a, prefix, &Track::fromDeezer);
    a.trackCount = r.integer({"nb_tracks"}).value_or(a.tracks.size());
    return a;
}

// Not input for fromQobuz or fromDeezer: the keys differ, and the id is written with its prefix,
// which those would add a second time.
QJsonObject Album::toJson() const
{
    QJsonArray trackList;
    for (const Track &track : tracks)
        trackList.append(track.toJson());
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("artistId"), orNull(artistId)},
        {QStringLiteral("artistName"), orNull(artistName)},
        {QStringLiteral("coverUrl"), orNull(coverUrl)},
        {QStringLiteral("releaseDate"), orNull(releaseDate)},
        {QStringLiteral("trackCount"), trackCount},
        {QStringLiteral("genres"), QJsonArray::fromStringList(genres)},
        {QStringLiteral("tracks"), trackList},
    };
}

QString Album::toString() const
{
    // Concatenated, not arg()-formatted: titles may contain "%1".
    return QStringLiteral("Album(id: ") + id + QStringLiteral(", title: ") + title +
           QStringLiteral(", artistName: ") + artistName.value_or(QStringLiteral("null")) +
           QStringLiteral(", trackCount: ") + QString::number(trackCount) + QLatin1Char(')');
}

size_t qHash(const Album &a, size_t seed) noexcept
{
    // Absent and empty hash apart, as they compare apart.
    const auto optional = [](const std::optional<QString> &value) {
        // An absent name gives (false, "") and an empty one (true, ""), so the flag alone tells
        // them apart.
        return std::pair(value.has_value(), value.value_or(QString()));
    };
    seed = qHashMulti(seed, a.id, a.title, optional(a.artistId), optional(a.artistName),
                      optional(a.coverUrl), optional(a.releaseDate), a.trackCount);
    // Both ranges hash in order, matching the list comparison in operator==. A field added to
    // Album that takes part in equality can be left out here without breaking lookups, but a field
    // that equality ignores must not be hashed.
    seed = qHashRange(a.genres.begin(), a.genres.end(), seed);
    return qHashRange(a.tracks.begin(), a.tracks.end(), seed);
}

} // namespace orvo
