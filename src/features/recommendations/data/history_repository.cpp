/*
 * Sends listens to the backend and reads them back, turning a Track into a JSON entry and an entry
 * into a Track. entryFor() and trackFromEntry() share the same six keys, so a key changed in one
 * must change in the other. The static reader throws on a malformed entry, and getRecentListens()
 * catches that together with request errors.
 */
#include "features/recommendations/data/history_repository.h"

#include "core/network/api_client.h"
#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "core/utils/ordered_json.h"

#include <QDebug>

#include <cmath>

namespace orvo {

namespace {

const QString kPath = QStringLiteral("/api/history");

// A value that must be a string, present and not null.
QString requiredString(const JsonReader &reader, const char *key)
{
    const auto value = reader.string({key});
    if (!value)
        throw JsonTypeError(std::string("history entry: \"") + key + "\" is missing");
    return *value;
}

} // namespace

HistoryRepository::HistoryRepository(std::shared_ptr<ApiClient> client) : client_(std::move(client))
{
}

OrderedJson HistoryRepository::entryFor(const Track &track)
{
    return OrderedJson::object({
        {QStringLiteral("track_id"), track.id},
        {QStringLiteral("isrc"), orNull(track.isrc)},
        {QStringLiteral("title"), track.title},
        {QStringLiteral("artist"), track.artistName},
        {QStringLiteral("cover_url"), orNull(track.coverUrl)},
        {QStringLiteral("duration_ms"), track.durationMs},
    });
}

Track HistoryRepository::trackFromEntry(const QJsonValue &entry)
{
    const JsonReader reader = JsonReader::of(entry, "history entry");
    const QJsonValue duration = reader.json().value(QStringLiteral("duration_ms"));
    // JSON numbers are held as doubles, so 180000.0 passes while 1500.5 throws. A missing or
    // non-numeric value skips this test and is left to reader.integer() below.
    if (duration.isDouble() && duration.toDouble() != std::trunc(duration.toDouble()))
        throw JsonTypeError("history entry: \"duration_ms\" is not an integer");
    Track track;
    track.id = requiredString(reader, "track_id");
    track.isrc = reader.string({"isrc"});
    track.title = requiredString(reader, "title");
    track.artistName = requiredString(reader, "artist");
    track.coverUrl = reader.string({"cover_url"});
    track.durationMs = reader.integer({"duration_ms"}).value_or(0);
    return track;
}

QCoro::Task<> HistoryRepository::addListen(Track track)
{
    // The coroutine holds its own reference, so the client outlives the request even if the
    // repository is destroyed meanwhile. Nothing after the await may use a member.
    const std::shared_ptr<ApiClient> client = client_;
    OrderedJson body = entryFor(track);
    try {
        co_await client->post(kPath, std::move(body));
    } catch (const std::exception &error) {
        qCWarning(recommendationsLog).noquote()
            << QStringLiteral("Failed to add listen history: ") + QString::fromUtf8(error.what());
    }
}

QCoro::Task<QList<Track>> HistoryRepository::getRecentListens()
{
    const std::shared_ptr<ApiClient> client = client_;
    try {
        const QJsonArray entries = co_await client->get<QJsonArray>(kPath);
        QList<Track> tracks;
        tracks.reserve(entries.size());
        // A throw here leaves the whole loop: if the second of three entries has no title, the
        // first is dropped too and the caller gets an empty list.
        for (const QJsonValue &entry : entries)
            tracks.append(trackFromEntry(entry));
        co_return tracks;
    } catch (const std::exception &error) {
        qCWarning(recommendationsLog).noquote()
            << QStringLiteral("Failed to get history: ") + QString::fromUtf8(error.what());
    }
    co_return QList<Track>{};
}

} // namespace orvo
