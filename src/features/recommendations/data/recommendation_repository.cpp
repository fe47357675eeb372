/*
 * Asks the backend for track lists through ApiClient and turns the returned JSON arrays into Track
 * values. Both requests take one path: build the query, await the array, run it through
 * parseTracks. An exception on the way is logged and answered with an empty list, so a caller
 * cannot tell a failed request from an empty answer. Parsing is static and needs no repository
 * instance.
 */
#include "features/recommendations/data/recommendation_repository.h"

#include "core/network/api_client.h"
#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"

#include <QDebug>

namespace orvo {

RecommendationRepository::RecommendationRepository(std::shared_ptr<ApiClient> client)
    : client_(std::move(client))
{
}

std::optional<Track> RecommendationRepository::parseTrack(const QJsonValue &element)
{
    if (!element.isObject())
        return std::nullopt;
    try {
        const JsonReader reader(element.toObject());
        Track track;
        // Absent keys do not reject an element. The plain fields fall back to an empty string or 0
        // and the optional ones stay unset, so an empty object still yields a Track, with an empty
        // id.
        track.id = reader.string({"id"}).value_or(QString());
        track.title = reader.string({"title"}).value_or(QString());
        track.artistName = reader.string({"artist_name"}).value_or(QString());
        track.durationMs = reader.integer({"duration_ms"}).value_or(0);
        track.coverUrl = reader.string({"cover_url"});
        track.artistId = reader.string({"artist_id"}).value_or(QString());
        track.albumTitle = reader.string({"album_title"});
        track.albumId = reader.string({"album_id"});
        track.isrc = reader.string({"isrc"});
        return track;
    } catch (const JsonTypeError &) {
        return std::nullopt;
    }
}

QList<Track> RecommendationRepository::parseTracks(const QJsonArray &elements)
{
    QList<Track> tracks;
    for (const QJsonValue &element : elements) {
        if (auto track = parseTrack(element))
            tracks.append(std::move(*track));
    }
    return tracks;
}

QCoro::Task<QList<Track>> RecommendationRepository::getRecommendations()
{
    // The coroutine holds its own reference, so the client outlives the await even if the
    // repository is destroyed meanwhile.
    const std::shared_ptr<ApiClient> client = client_;
    // Built apart from the await: GCC 12 mishandles temporaries inside an
    // awaited expression.
    const QVariantMap query{{QStringLiteral("limit"), kRecommendationLimit}};
    try {
        const QJsonArray elements =
            co_await client->get<QJsonArray>(QStringLiteral("/api/recommendations"), query);
        co_return parseTracks(elements);
    } catch (const std::exception &error) {
        qCWarning(recommendationsLog).noquote()
            << QStringLiteral("Recommendations Error: ") + QString::fromUtf8(error.what());
    }
    co_return QList<Track>{};
}

// The seed is taken by value because it is read again after the await, when a caller's object
// might be gone.
QCoro::Task<QList<Track>> RecommendationRepository::getAutoplayTracks(Track seed)
{
    const std::shared_ptr<ApiClient> client = client_;
    // Requesting 15 to keep 10 leaves room for five elements to be dropped, as unreadable or as
    // the seed itself.
    const QVariantMap query{{QStringLiteral("artist_name"), seed.artistName},
                            {QStringLiteral("limit"), kRadioRequestLimit}};
    try {
        const QJsonArray elements =
            co_await client->get<QJsonArray>(QStringLiteral("/api/context_radio"), query);
        QList<Track> related;
        for (Track &track : parseTracks(elements)) {
            if (track.id == seed.id)
                continue;
            related.append(std::move(track));
            // Checked right after the append, so the loop ends with exactly ten tracks.
            if (related.size() == kRadioKeepLimit)
                break;
        }
        co_return related;
    } catch (const std::exception &error) {
        qCWarning(recommendationsLog).noquote()
            << QStringLiteral("Autoplay Error: ") + QString::fromUtf8(error.what());
    }
    co_return QList<Track>{};
}

} // namespace orvo
