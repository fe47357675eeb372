/*
 * Turns backend records and local rows into Playlist values, and those values into JSON, log text
 * and hashes. A backend record goes through two tolerant steps, a choice between two key spellings
 * and a conversion of loosely typed dates and flags, while a local row is already typed and is
 * copied field by field. Neither reader fills the track list; copyWith can add it afterwards. The
 * hash covers the same fields as the defaulted equality.
 */
#include "features/playlists/domain/playlist.h"

#include "core/utils/json_reader.h"
#include "core/utils/ordered_json.h"
#include "database/rows/playlist_row.h"

#include <QHashFunctions>
#include <QJsonArray>

#include <cmath>

namespace orvo {

namespace {

// The value under the first key that is present and not null.
QJsonValue firstOf(const QJsonObject &record, const char *first, const char *second)
{
    const QJsonValue value = record.value(QLatin1String(first));
    // A key holding null counts as absent: {"is_public": null, "isPublic": true} gives true. With
    // neither key the result is undefined, which _parseDate reads as the current time and
    // _parseBool as false.
    if (!value.isUndefined() && !value.isNull())
        return value;
    return record.value(QLatin1String(second));
}

std::optional<qint64> integral(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // JSON numbers arrive as doubles, so 1.0 passes as 1 while 1.5 does not. The bound lies under
    // 2^53, up to which a double holds every whole number exactly, and it keeps the cast below
    // within qint64.
    if (std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

QString localIsoText(const QDateTime &value)
{
    return value.toLocalTime().toString(Qt::ISODateWithMs);
}

size_t hashOptional(const std::optional<QString> &value, size_t seed)
{
    // The flag keeps a missing value apart from an empty one, as the two compare unequal.
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

} // namespace

QDateTime Playlist::_parseDate(const QJsonValue &value)
{
    if (const auto seconds = integral(value))
        return QDateTime::fromSecsSinceEpoch(*seconds);
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
        // A blank string is still a string and throws; other kinds of value, a number such as 1.5
        // among them, fall through to the current time.
        if (!parsed.isValid())
            throw PlaylistDateFormatError("Invalid date format: " + text.toStdString());
        return parsed;
    }
    return QDateTime::currentDateTime();
}

bool Playlist::_parseBool(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (const auto number = integral(value))
        return *number == 1;
    if (value.isString()) {
        const QString text = value.toString();
        return text.toLower() == QLatin1String("true") || text == QLatin1String("1");
    }
    return false;
}

Playlist Playlist::fromPlaylistRow(const QJsonObject &record)
{
    const JsonReader r(record);
    Playlist p;
    p.id = r.text({"id"}).value_or(QString());
    p.name = r.text({"name"}).value_or(QString());
    p.description = r.text({"description"});
    p.isPublic = _parseBool(firstOf(record, "is_public", "isPublic"));
    p.coverUrl = r.string({"cover_url", "coverUrl"});
    // A record without dates gets the time of reading, so reading it twice can give two unequal
    // playlists.
    p.createdAt = _parseDate(firstOf(record, "created_at", "createdAt"));
    p.updatedAt = _parseDate(firstOf(record, "updated_at", "updatedAt"));
    p.trackCount = static_cast<int>(r.integer({"track_count", "trackCount"}).value_or(0));
    return p;
}

Playlist Playlist::fromLocalRow(const PlaylistRow &row)
{
    Playlist p;
    p.id = row.id;
    p.name = row.name;
    p.description = row.description;
    p.isPublic = row.isPublic;
    p.coverUrl = row.coverUrl;
    p.createdAt = row.createdAt;
    p.updatedAt = row.updatedAt;
    return p;
}

Playlist Playlist::copyWith(std::optional<QList<Track>> newTracks,
                            std::optional<int> newTrackCount) const
{
    // The two arguments are independent: passing three tracks leaves trackCount as it was unless
    // the count is passed too. A given empty list clears the tracks.
    Playlist copy = *this;
    if (newTracks)
        copy.tracks = std::move(*newTracks);
    if (newTrackCount)
        copy.trackCount = *newTrackCount;
    return copy;
}

QJsonObject Playlist::toJson() const
{
    QJsonArray trackList;
    for (const Track &track : tracks)
        trackList.append(track.toJson());
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), orNull(description)},
        {QStringLiteral("isPublic"), isPublic},
        {QStringLiteral("coverUrl"), orNull(coverUrl)},
        {QStringLiteral("createdAt"), localIsoText(createdAt)},
        {QStringLiteral("updatedAt"), localIsoText(updatedAt)},
        {QStringLiteral("tracks"), trackList},
        {QStringLiteral("trackCount"), trackCount},
    };
}

QString Playlist::toString() const
{
    // Concatenated, not arg()-formatted: names may contain "%1".
    return QStringLiteral("Playlist(id: ") + id + QStringLiteral(", name: ") + name +
           QStringLiteral(", trackCount: ") + QString::number(trackCount) + QLatin1Char(')');
}

size_t qHash(const Playlist &p, size_t seed) noexcept
{
    seed = qHashMulti(seed, p.id, p.name);
    seed = hashOptional(p.description, seed);
    seed = qHashMulti(seed, p.isPublic);
    seed = hashOptional(p.coverUrl, seed);
    seed = qHashMulti(seed, p.createdAt, p.updatedAt, p.trackCount);
    return qHashRange(p.tracks.begin(), p.tracks.end(), seed);
}

} // namespace orvo
