/*
 * Maps each source of tracks onto the one Track record: backend JSON, relayed Qobuz and Deezer
 * records, and cached rows in key-value or struct form. Ids of relayed tracks get their source's
 * prefix here, which keeps equal numbers from two catalogues apart. The rest writes a track out as
 * JSON or log text, hashes it in step with its equality, and lets long lists share their repeated
 * texts.
 */
#include "features/tracks/domain/track.h"

#include "core/utils/json_reader.h"
#include "core/utils/ordered_json.h"
#include "database/rows/cached_track.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace orvo {

namespace {

// Used for a missing artist by every mapping here. A missing title differs by source: "Unknown"
// from the backend, "Unknown Track" from a relay, empty from a cached row.
const QString kUnknownArtist = QStringLiteral("Unknown Artist");
const QString kUnknownTrack = QStringLiteral("Unknown Track");

// An absent list and an empty one both give an empty result; order and duplicates are kept.
QStringList textList(const std::optional<QJsonArray> &list)
{
    QStringList out;
    if (list) {
        for (const QJsonValue &item : *list)
            out.append(JsonReader::textOf(item));
    }
    return out;
}

// The cache stores genres as one comma-separated string; rows that nothing
// wrote hold the column default "[]", which reads back as a JSON list.
QStringList cachedGenres(const std::optional<QString> &stored)
{
    // Nearly every row holds the default: no parser for it.
    if (!stored || *stored == QLatin1String("[]"))
        return {};
    // A text that starts with "[" but is no JSON array falls through to the comma split:
    // "[live],rock" gives "[live]" and "rock".
    if (stored->startsWith(QLatin1Char('['))) {
        const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8());
        if (doc.isArray())
            return textList(doc.array());
    }
    // Empty parts are dropped, so "rock,,jazz" gives two genres and an empty text gives none.
    return stored->split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Relayed records give seconds and Track holds milliseconds: 185 becomes 185000. Absent stays
// absent, which leaves the default to the caller.
std::optional<qint64> secondsToMs(const std::optional<qint64> &seconds)
{
    if (!seconds)
        return std::nullopt;
    return *seconds * 1000;
}

} // namespace

Track Track::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    Track t;
    // The first key listed wins, so a record that carries both "track_id" and "id" is known by its
    // "track_id".
    t.id = r.text({"track_id", "id"}).value_or(QString());
    t.title = r.string({"title"}).value_or(QStringLiteral("Unknown"));
    t.artistId = r.text({"artistId", "artist_id"}).value_or(QString());
    t.artistName = r.string({"artistName", "artist_name", "artist"}).value_or(kUnknownArtist);
    t.albumId = r.text({"albumId", "album_id"});
    t.albumTitle = r.string({"albumTitle", "album_title"});
    t.durationMs = r.integer({"durationMs", "duration_ms"}).value_or(0);
    t.coverUrl = r.string({"coverUrl", "cover_url"});
    t.streamUrl = r.string({"streamUrl", "stream_url"});
    t.isrc = r.string({"isrc"});
    t.localFilePath = r.string({"localFilePath", "local_file_path"});
    t.genres = textList(r.list({"genres"}));
    return t;
}

Track Track::fromQobuz(const QJsonObject &json)
{
    const JsonReader r(json);
    // Each nested object may be missing, so every read through one is guarded and falls back to
    // the field's default.
    const auto performer = r.object({"performer"});
    const auto album = r.object({"album"});
    const auto albumImage = album ? album->object({"image"}) : std::nullopt;
    const auto ownImage = r.object({"image"});

    Track t;
    t.id = QStringLiteral("qobuz_") + r.requiredText({"id"});
    t.title = r.string({"title"}).value_or(kUnknownTrack);
    t.artistId = performer ? performer->text({"id"}).value_or(QString()) : QString();
    t.artistName =
        (performer ? performer->string({"name"}) : std::nullopt).value_or(kUnknownArtist);
    // The prefix is added only to an id that exists. Otherwise the album stays absent, and no link
    // to a bare "qobuz_" can arise.
    if (const auto albumId = album ? album->text({"id"}) : std::nullopt)
        t.albumId = QStringLiteral("qobuz_") + *albumId;
    t.albumTitle = album ? album->string({"title"}) : std::nullopt;
    t.durationMs = secondsToMs(r.integer({"duration"})).value_or(0);
    // The album's image comes before the track's own, and within each "large" before "small". An
    // album image with neither size leaves the cover unset, so the loop goes on to the track's own
    // image.
    for (const auto &image : {albumImage, ownImage}) {
        if (t.coverUrl || !image)
            continue;
        t.coverUrl = image->string({"large", "small"});
    }
    t.isrc = r.string({"isrc"});
    return t;
}

Track Track::fromDeezer(const QJsonObject &json)
{
    const JsonReader r(json);
    const auto artist = r.object({"artist"});
    const auto album = r.object({"album"});

    Track t;
    t.id = QStringLiteral("deezer_") + r.requiredText({"id"});
    t.title = r.string({"title"}).value_or(kUnknownTrack);
    // Goes through the shared helper so that a track's artist id has the same form as one taken
    // from an album record.
    t.artistId = deezerArtistId(json);
    t.artistName = (artist ? artist->string({"name"}) : std::nullopt).value_or(kUnknownArtist);
    t.albumId = album ? album->text({"id"}) : std::nullopt;
    t.albumTitle = album ? album->string({"title"}) : std::nullopt;
    t.durationMs = secondsToMs(r.integer({"duration"})).value_or(0);
    // Listed from the largest size down; the first one present is taken.
    t.coverUrl = album ? album->string({"cover_xl", "cover_big", "cover_medium"}) : std::nullopt;
    t.isrc = r.string({"isrc"});
    return t;
}

QString deezerArtistId(const QJsonObject &record)
{
    const auto artist = JsonReader(record).object({"artist"});
    const auto number = artist ? artist->text({"id"}) : std::nullopt;
    // An artist number 27 gives "deezer_27". A missing or empty number gives an empty text instead
    // of a bare prefix, so callers can test for emptiness.
    return number && !number->isEmpty() ? QStringLiteral("deezer_") + *number : QString();
}

// Has to agree with fromLocalRow field by field, down to the artist placeholder and the reading of
// genres, or the same row would give two different tracks.
Track Track::fromCachedTrack(const QJsonObject &row)
{
    const JsonReader r(row);
    Track t;
    t.id = r.text({"id"}).value_or(QString());
    t.title = r.text({"title"}).value_or(QString());
    t.artistId = r.text({"artist_id", "artistId"}).value_or(QString());
    t.artistName = r.text({"artist_name", "artistName"}).value_or(kUnknownArtist);
    t.albumId = r.text({"album_id", "albumId"});
    t.albumTitle = r.text({"album_title", "albumTitle"});
    t.durationMs = r.integer({"duration_ms", "durationMs"}).value_or(0);
    t.coverUrl = r.string({"cover_url", "coverUrl"});
    t.streamUrl = r.string({"stream_url", "streamUrl"});
    t.isrc = r.string({"isrc"});
    t.localFilePath = r.string({"local_file_path", "localFilePath"});
    t.genres = cachedGenres(r.string({"genres"}));
    return t;
}

// Designated initialisers must follow the order in which Track declares its fields. A field added
// to Track but not here would silently keep its default.
Track Track::fromLocalRow(const CachedTrack &row)
{
    return Track{
        .id = row.id,
        .title = row.title,
        .artistId = row.artistId.value_or(QString()),
        .artistName = row.artistName.value_or(kUnknownArtist),
        .albumId = row.albumId,
        .albumTitle = row.albumTitle,
        .durationMs = row.durationMs,
        .coverUrl = row.coverUrl,
        .streamUrl = row.streamUrl,
        .isrc = row.isrc,
        .localFilePath = row.localFilePath,
        .genres = cachedGenres(row.genres),
    };
}

// Each of these keys is one that fromJson accepts, so renaming one here needs the same change
// there.
QJsonObject Track::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("artistId"), artistId},
        {QStringLiteral("artistName"), artistName},
        {QStringLiteral("albumId"), orNull(albumId)},
        {QStringLiteral("albumTitle"), orNull(albumTitle)},
        {QStringLiteral("durationMs"), durationMs},
        {QStringLiteral("coverUrl"), orNull(coverUrl)},
        {QStringLiteral("streamUrl"), orNull(streamUrl)},
        {QStringLiteral("isrc"), orNull(isrc)},
        {QStringLiteral("localFilePath"), orNull(localFilePath)},
        {QStringLiteral("genres"), QJsonArray::fromStringList(genres)},
    };
}

QString Track::toString() const
{
    // Concatenated, not arg()-formatted: titles may contain "%1".
    return QStringLiteral("Track(id: ") + id + QStringLiteral(", title: ") + title +
           QStringLiteral(", artistName: ") + artistName + QStringLiteral(", durationMs: ") +
           QString::number(durationMs) + QLatin1Char(')');
}

namespace {
size_t hashOptional(const std::optional<QString> &value, size_t seed)
{
    // Absent and empty must hash apart, as they compare apart.
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}
} // namespace

// Relies on QString's implicit sharing: assigning the known text makes the track point at that
// buffer and let go of its own. Values do not change, so equality and hashes stay the same. Twelve
// tracks of one album end up with one cover text instead of twelve.
void shareRepeatedTexts(QList<Track> &tracks)
{
    // One set serves all five fields, so an album titled like its artist shares that text as well.
    QSet<QString> seen;
    const auto share = [&seen](QString &text) {
        // The first occurrence is kept as the common copy; later equal ones are replaced by it.
        if (const auto known = seen.constFind(text); known != seen.cend())
            text = *known;
        else
            seen.insert(text);
    };
    const auto shareOptional = [&share](std::optional<QString> &text) {
        if (text)
            share(*text);
    };
    for (Track &track : tracks) {
        share(track.artistId);
        share(track.artistName);
        shareOptional(track.albumId);
        shareOptional(track.albumTitle);
        shareOptional(track.coverUrl);
    }
}

// Equal tracks must hash equal, so only fields that operator== compares may go in. Each step feeds
// its result to the next as the seed, which lets the same text in two different fields hash
// differently.
size_t qHash(const Track &t, size_t seed) noexcept
{
    seed = qHashMulti(seed, t.id, t.title, t.artistId, t.artistName);
    seed = hashOptional(t.albumId, seed);
    seed = hashOptional(t.albumTitle, seed);
    seed = qHashMulti(seed, t.durationMs);
    seed = hashOptional(t.coverUrl, seed);
    seed = hashOptional(t.streamUrl, seed);
    seed = hashOptional(t.isrc, seed);
    seed = hashOptional(t.localFilePath, seed);
    // The order of genres counts, as it does when the lists are compared.
    return qHashRange(t.genres.begin(), t.genres.end(), seed);
}

} // namespace orvo
