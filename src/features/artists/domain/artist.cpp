/*
 * Maps the JSON answers of two services to one Artist, and an Artist to JSON, log text and a hash.
 * The prefix put on the id keeps equal ids from the two catalogues apart, and the repository reads
 * it again to choose the source. Only the id is required: a missing name gets a placeholder and a
 * missing picture stays absent.
 */
#include "features/artists/domain/artist.h"

#include "core/utils/json_reader.h"
#include "core/utils/ordered_json.h"

#include <QHashFunctions>
#include <QJsonArray>

namespace orvo {

namespace {

const QString kUnknownArtist = QStringLiteral("Unknown Artist");

// "image", else "picture": an object with "large" or "small". Real answers
// often carry "picture" as the URL itself (with "image" null).
std::optional<QString> qobuzPicture(const JsonReader &r)
{
    // The first key that is neither missing nor null decides. With "image" null and "picture" set
    // to "u", the first pass skips and the second returns "u"; an "image" object with neither size
    // gives no picture, and "picture" is not tried.
    for (const char *key : {"image", "picture"}) {
        const QJsonValue value = r.json().value(QLatin1StringView(key));
        if (value.isUndefined() || value.isNull())
            continue;
        if (value.isString() && std::string_view(key) == "picture")
            return value.toString();
        return JsonReader::of(value, key).string({"large", "small"});
    }
    return std::nullopt;
}

} // namespace

Artist Artist::fromQobuz(const QJsonObject &json)
{
    const JsonReader r(json);
    Artist a;
    a.id = QStringLiteral("qobuz_") + r.requiredText({"id"});
    a.name = r.string({"name"}).value_or(kUnknownArtist);
    a.imageUrl = qobuzPicture(r);
    // Both levels may be missing, which leaves the album list empty. An item that is not an object
    // throws instead, so the whole mapping fails rather than returning an artist with a gap in its
    // albums.
    if (const auto albums = r.object({"albums"})) {
        if (const auto items = albums->list({"items"})) {
            a.albums.reserve(items->size());
            for (const QJsonValue &item : *items)
                a.albums.append(Album::fromQobuz(JsonReader::of(item, "album").json()));
        }
    }
    return a;
}

Artist Artist::fromDeezer(const QJsonObject &json)
{
    const JsonReader r(json);
    Artist a;
    a.id = QStringLiteral("deezer_") + r.requiredText({"id"});
    a.name = r.string({"name"}).value_or(kUnknownArtist);
    a.imageUrl = r.string({"picture_xl", "picture_big", "picture_medium"});
    return a;
}

QJsonObject Artist::toJson() const
{
    QJsonArray albumList;
    for (const Album &album : albums)
        albumList.append(album.toJson());
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("imageUrl"), orNull(imageUrl)},
        {QStringLiteral("genres"), QJsonArray::fromStringList(genres)},
        {QStringLiteral("disambiguation"), orNull(disambiguation)},
        {QStringLiteral("country"), orNull(country)},
        {QStringLiteral("albums"), albumList},
    };
}

QString Artist::toString() const
{
    return QStringLiteral("Artist(id: ") + id + QStringLiteral(", name: ") + name +
           QStringLiteral(", country: ") + country.value_or(QStringLiteral("null")) +
           QLatin1Char(')');
}

// Covers the same fields as the defaulted operator==, so equal artists hash equally. A field taken
// out of the comparison must leave the hash too. Both lists are hashed in order, as they are
// compared.
size_t qHash(const Artist &a, size_t seed) noexcept
{
    // Absent and empty hash apart, as they compare apart.
    const auto optional = [](const std::optional<QString> &value) {
        // An absent value becomes (false, "") and an empty one (true, "").
        return std::pair(value.has_value(), value.value_or(QString()));
    };
    seed = qHashMulti(seed, a.id, a.name, optional(a.imageUrl));
    seed = qHashRange(a.genres.begin(), a.genres.end(), seed);
    seed = qHashMulti(seed, optional(a.disambiguation), optional(a.country));
    return qHashRange(a.albums.begin(), a.albums.end(), seed);
}

} // namespace orvo
