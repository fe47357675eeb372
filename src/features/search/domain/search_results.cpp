/*
 * Serialises, prints, hashes and tests one search's results. Playlists count for emptiness but are
 * left out of the JSON, the text and the hash.
 */
#include "features/search/domain/search_results.h"

#include <QHashFunctions>
#include <QJsonArray>

namespace orvo {

namespace {
template <typename T> QJsonArray toJsonList(const QList<T> &items)
{
    QJsonArray list;
    for (const T &item : items)
        list.append(item.toJson());
    return list;
}

// Five tracks shown out of 12 read as 5/12.
QString shownOf(qsizetype shown, qint64 total)
{
    return QString::number(shown) + QLatin1Char('/') + QString::number(total);
}
} // namespace

bool SearchResults::isEmpty() const
{
    // Looks at the lists alone; a total above zero does not make the result non-empty.
    return tracks.isEmpty() && albums.isEmpty() && artists.isEmpty() && playlists.isEmpty();
}

QJsonObject SearchResults::toJson() const
{
    return QJsonObject{
        {QStringLiteral("tracks"), toJsonList(tracks)},
        {QStringLiteral("albums"), toJsonList(albums)},
        {QStringLiteral("artists"), toJsonList(artists)},
        {QStringLiteral("totalTracks"), totalTracks},
        {QStringLiteral("totalAlbums"), totalAlbums},
        {QStringLiteral("totalArtists"), totalArtists},
    };
}

QString SearchResults::toString() const
{
    return QStringLiteral("SearchResults(tracks: ") + shownOf(tracks.size(), totalTracks) +
           QStringLiteral(", albums: ") + shownOf(albums.size(), totalAlbums) +
           QStringLiteral(", artists: ") + shownOf(artists.size(), totalArtists) + QLatin1Char(')');
}

size_t qHash(const SearchResults &r, size_t seed) noexcept
{
    // Must use no field that operator== ignores, or equal results could hash differently; that is
    // why playlists are missing here. Each step's hash seeds the next, so the order of the steps
    // matters.
    seed = qHashMulti(seed, r.totalTracks, r.totalAlbums, r.totalArtists);
    seed = qHashRange(r.tracks.begin(), r.tracks.end(), seed);
    seed = qHashRange(r.albums.begin(), r.albums.end(), seed);
    return qHashRange(r.artists.begin(), r.artists.end(), seed);
}

} // namespace orvo
