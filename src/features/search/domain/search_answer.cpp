/*
 * Maps the JSON body of a backend search to lists of tracks, albums and artists. fromJson hands
 * each list to mapList together with the mapper for its kind. Nothing is caught here, so a type
 * error in one hit abandons the whole answer.
 */
#include "features/search/domain/search_answer.h"

#include "core/utils/json_reader.h"

namespace orvo {

namespace {
// The key names the list to read and is also passed to JsonReader::of with each item.
template <typename T>
QList<T> mapList(const JsonReader &answer, const char *key, T (*map)(const QJsonObject &))
{
    QList<T> out;
    if (const auto items = answer.list({key})) {
        out.reserve(items->size());
        for (const QJsonValue &item : *items)
            out.append(map(JsonReader::of(item, key).json()));
    }
    return out;
}
} // namespace

Track SearchAnswer::trackOf(const QJsonObject &hit)
{
    const JsonReader r(hit);
    Track t;
    // A hit without an id is still mapped, with an empty one; SearchRepository leaves such items
    // out of the cache.
    t.id = r.string({"id"}).value_or(QString());
    t.title = r.string({"title"}).value_or(QString());
    t.artistName = r.string({"artist_name"}).value_or(QString());
    t.durationMs = r.integer({"duration_ms"}).value_or(0);
    t.coverUrl = r.string({"cover_url"});
    t.artistId = r.string({"artist_id"}).value_or(QString());
    t.albumTitle = r.string({"album_title"});
    t.albumId = r.string({"album_id"});
    t.isrc = r.string({"isrc"});
    return t;
}

Album SearchAnswer::albumOf(const QJsonObject &hit)
{
    const JsonReader r(hit);
    Album a;
    a.id = r.string({"id"}).value_or(QString());
    a.title = r.string({"title"}).value_or(QString());
    // Falling back to an empty string leaves the album's artist name set but empty, while an
    // absent cover stays unset.
    a.artistName = r.string({"artist_name"}).value_or(QString());
    a.artistId = r.string({"artist_id"}).value_or(QString());
    a.coverUrl = r.string({"cover_url"});
    a.releaseDate = r.string({"release_date"});
    a.trackCount = r.integer({"track_count"}).value_or(0);
    return a;
}

Artist SearchAnswer::artistOf(const QJsonObject &hit)
{
    const JsonReader r(hit);
    Artist a;
    a.id = r.string({"id"}).value_or(QString());
    a.name = r.string({"name"}).value_or(QString());
    // Artists carry their image under the same key as the covers of the other kinds.
    a.imageUrl = r.string({"cover_url"});
    return a;
}

SearchAnswer SearchAnswer::fromJson(const QJsonObject &answer)
{
    const JsonReader r(answer);
    return SearchAnswer{mapList(r, "tracks", &trackOf), mapList(r, "albums", &albumOf),
                        mapList(r, "artists", &artistOf)};
}

} // namespace orvo
