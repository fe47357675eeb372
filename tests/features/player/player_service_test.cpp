/*
 * Checks how stream addresses are built, how the player service manages its queue, and how the
 * providers mirror the handler. The service tests run the real service, handler and repositories
 * against a fake engine, a fake address source and a scripted HTTP server. Both shuffles are
 * replaced by a reversal, so shuffled orders can be compared exactly. A typical test starts
 * playback, lets the background search for related tracks settle, and then compares queue ids, the
 * current id and the requests the server saw. Holding an address back in the fake source is how
 * the tests make two operations overlap.
 */
#include "core/async/async_event.h"
#include "core/async/run_task.h"
#include "core/network/api_client.h"
#include "core/network/api_client_provider.h"
#include "core/providers/app_providers.h"
#include "database/app_database.h"
#include "database/track_cache_dao.h"
#include "features/player/data/audio_source_repository.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/data/play_queue_store.h"
#include "features/player/data/player_service.h"
#include "features/player/player_providers.h"
#include "features/recommendations/data/history_repository.h"
#include "features/recommendations/data/recommendation_repository.h"
#include "features/recommendations/recommendations_providers.h"
#include "support/fake_audio_engine.h"
#include "support/log_capture.h"
#include "support/media_item_ids.h"
#include "support/recording_taskbar_buttons.h"
#include "support/scripted_http_server.h"
#include "support/snack_bar_recorder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvo;
using namespace std::chrono_literals;
using orvo::testing::idsOf;
using orvo::testing::ScriptedHttpServer;
using orvo::testing::ScriptedResponse;
using orvo::testing::SnackBarRecorder;

namespace {

// Shared by both fixtures and the fake source, so that a leaked token can be found in the log by a
// plain text search.
const QString kToken = QStringLiteral("SECRET-T0KEN");

// ---- the stream source ----

class StreamSourceTest : public ::testing::Test {
protected:
    // The settings are callables that read the fixture's fields when they are called. A test can
    // therefore change quality or token after building the repository and see the change in the
    // next address.
    QobuzAudioSourceRepository source()
    {
        return QobuzAudioSourceRepository(
            database, {[this] { return baseUrl; }, [this] { return quality; },
                       [this]() -> QCoro::Task<std::optional<QString>> { co_return token; }});
    }

    // Must stay above database: the database path is taken from dir during member initialisation,
    // and members are destroyed in reverse, so the fixture lets go of the database before the
    // directory is removed.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(
        DatabaseConnection::forFile(dir.filePath(QStringLiteral("test.db"))));
    QString baseUrl = QStringLiteral("http://b.example:8787");
    QString quality = QStringLiteral("high");
    std::optional<QString> token = kToken;
    LogCapture log;
};

// An absent token leaves the parameter out, while a present but empty one still gives "&token=".
// Reserved characters inside a value must be escaped: the id "qobuz_1 2&x=y" becomes
// "qobuz_1%202%26x%3Dy", otherwise its "&" would begin a new parameter.
TEST_F(StreamSourceTest, AddressCarriesIdQualityAndTokenInOrderPercentEncoded)
{
    struct Case {
        const char *id;
        const char *quality;
        std::optional<QString> token;
        QString expected;
    };
    const Case cases[] = {
        {"12345", "high", kToken,
         "http://b.example:8787/api/stream?id=12345&quality=high&token=SECRET-T0KEN"},
        {"12345", "low", std::nullopt, "http://b.example:8787/api/stream?id=12345&quality=low"},
        {"12345", "medium", QString(),
         "http://b.example:8787/api/stream?id=12345&quality=medium&token="},
        {"qobuz_1 2&x=y", "high", QStringLiteral("a+b/c="),
         "http://b.example:8787/api/stream?id=qobuz_1%202%26x%3Dy&quality=high&token=a%2Bb%2Fc%3D"},
    };
    for (const Case &c : cases) {
        quality = QString::fromLatin1(c.quality);
        token = c.token;
        auto repository = source();
        const auto url = runTask(repository.getStreamUrl(QString::fromUtf8(c.id)));
        ASSERT_TRUE(url.has_value());
        // The fully encoded form is compared because the default QUrl text would show some
        // escapes, such as %20, decoded.
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), c.expected) << c.id;
    }
    // One line is expected for each of the four cases, and the logged address has to stop right
    // after "token=".
    const QStringList lines =
        log.linesStartingWith(QStringLiteral("[AudioSource] Using proxy stream URL: "));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.first(),
              QStringLiteral("[AudioSource] Using proxy stream URL: "
                             "http://b.example:8787/api/stream?id=12345&quality=high&token="));
    // Searches the whole log, not just the lines with the prefix above, since the token could leak
    // through another message.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
}

// A cached track with a local path takes precedence over the proxy. The file is looked for at each
// call, so deleting it makes the same repository fall back to the proxy address.
TEST_F(StreamSourceTest, DownloadedFilePlaysWhileItExists)
{
    const QString path = dir.filePath(QStringLiteral("song.opus"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("audio");
    file.close();
    auto row = CachedTracksCompanion::insert(QStringLiteral("7"), QStringLiteral("Song"));
    row.localFilePath = std::optional<QString>(path);
    runTask(database->trackCacheDao().upsertTrack(row));
    auto repository = source();

    EXPECT_EQ(runTask(repository.getStreamUrl(QStringLiteral("7"))), QUrl::fromLocalFile(path));
    // Quality is part of the proxy address alone, so changing it must not affect a downloaded
    // file.
    quality = QStringLiteral("low");
    EXPECT_EQ(runTask(repository.getStreamUrl(QStringLiteral("7"))), QUrl::fromLocalFile(path));

    // Just the file goes; the test leaves the cache row with its path in place, so the row by
    // itself must not be enough.
    QFile::remove(path);
    EXPECT_EQ(runTask(repository.getStreamUrl(QStringLiteral("7")))->toString(),
              baseUrl + QStringLiteral("/api/stream?id=7&quality=low&token=") + kToken);
}

// ---- the player service ----

// Addresses for every track but the missing ones; a held track resolves
// only when the test releases it.
class FakeAudioSource : public AudioSourceRepository {
public:
    // The id is noted before any waiting, so a test can tell that a held track has been asked for.
    // The event is copied out of the map as a shared pointer, which keeps it alive for the waiting
    // coroutine after release() has removed the entry. The missing list is consulted after the
    // wait.
    QCoro::Task<std::optional<QUrl>> getStreamUrl(QString trackId) override
    {
        requested.append(trackId);
        if (auto hold = holds.value(trackId))
            co_await *hold;
        if (missing.contains(trackId))
            co_return std::nullopt;
        co_return QUrl(QStringLiteral("http://127.0.0.1:9/api/stream?id=") + trackId +
                       QStringLiteral("&quality=high&token=") + kToken);
    }
    // Call this before the track is requested; a request that finds no entry resolves without
    // waiting.
    void hold(const QString &id) { holds.insert(id, std::make_shared<AsyncEvent>()); }
    // Takes the entry out before firing, so later requests for the same id resolve at once.
    // Releasing an id that is not held does nothing.
    void release(const QString &id)
    {
        if (auto hold = holds.take(id))
            hold->fire();
    }

    // Ids in the order they were asked for, repeats included.
    QStringList requested;
    QStringList missing;
    QMap<QString, std::shared_ptr<AsyncEvent>> holds;
};

// The fixed duration of 1000 ms is what the media item and provider tests expect to read back, and
// the default artist is what the related-tracks query is checked against.
Track track(const QString &id, const QString &artist = QStringLiteral("Band"))
{
    Track t;
    t.id = id;
    t.title = QStringLiteral("Title ") + id;
    t.artistName = artist;
    t.durationMs = 1000;
    return t;
}

// Ids are the prefix plus a zero-based index, so tracks(3, "a") gives a0, a1 and a2. Different
// prefixes keep two overlapping lists apart in the assertions.
QList<Track> tracks(int count, const QString &prefix = QStringLiteral("t"))
{
    QList<Track> list;
    for (int i = 0; i < count; ++i)
        list.append(track(prefix + QString::number(i)));
    return list;
}

QJsonArray radioAnswer(const QStringList &ids)
{
    QJsonArray answer;
    for (const QString &id : ids)
        answer.append(QJsonObject{{"id", id}, {"title", "Related " + id}, {"artist_name", "Band"}});
    return answer;
}

class PlayerServiceTest : public ::testing::Test {
protected:
    PlayerServiceTest()
    {
        auto fake = std::make_unique<FakeAudioEngine>();
        // Taken before the unique_ptr is moved into the handler, which owns the engine from then
        // on.
        engine = fake.get();
        // Shuffling reverses: the handler's order after the current item,
        // and the related tracks before they are appended.
        handler = std::make_shared<OrvoAudioHandler>(
            std::move(fake), std::make_shared<RecordingTaskbarButtons>(),
            OrvoAudioHandler::Dependencies{
                [] { return qint64(0); }, [] { return std::chrono::steady_clock::time_point{}; },
                [](QList<int> &order) { std::reverse(order.begin(), order.end()); }});
        client = ApiClient::create(server.baseUrl(), {}, {2s, 2s});
        client->setTokenSource([]() -> QCoro::Task<std::optional<QString>> { co_return kToken; });
        client->setOnUnauthorised([]() -> QCoro::Task<> { co_return; });
        server.route("POST", "/api/history", ScriptedResponse::json(201, QJsonObject{}));
        // By default no related tracks are found, so a queue holds exactly what the test put
        // there. Tests that need related tracks route their own answer over this one.
        server.route("GET", "/api/context_radio", ScriptedResponse::json(200, radioAnswer({})));
        service = PlayerService::create(
            handler, source, std::make_shared<HistoryRepository>(client),
            std::make_shared<RecommendationRepository>(client),
            [](QList<Track> &list) { std::reverse(list.begin(), list.end()); });
    }

    QStringList queueIds() const { return idsOf(handler->queue().value()); }
    // Gives an empty string when there is no current item, which lets tables of cases express
    // "nothing is current".
    QString currentId() const
    {
        const auto &item = handler->mediaItem().value();
        return item ? item->id : QString();
    }
    // Collects the listens from the requests the server received, in order, so tests can check
    // both their number and their sequence.
    QStringList listenedIds() const
    {
        QStringList ids;
        for (const auto &request : server.requests())
            if (request.method == "POST" && request.path == QStringLiteral("/api/history"))
                ids.append(request.json()[QStringLiteral("track_id")].toString());
        return ids;
    }
    int radioRequests() const { return server.count("GET", "/api/context_radio"); }
    // Waits for a running generation to end, then lets queued events run once so that their
    // effects are visible. With no generation running it passes at once. A failed ASSERT_TRUE
    // leaves this helper, not the test that called it.
    void settle()
    {
        ASSERT_TRUE(waitUntil([this] { return !service->isGeneratingAutoQueue(); }));
        QCoreApplication::processEvents();
    }

    // The server comes first because the constructor body needs its address and routes; the
    // service comes last, so the fixture releases it before the parts it works with.
    ScriptedHttpServer server;
    SnackBarRecorder snacks;
    LogCapture log;
    // Not owned here: it points into handler and is valid while that object lives.
    FakeAudioEngine *engine = nullptr;
    std::shared_ptr<OrvoAudioHandler> handler;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<FakeAudioSource> source = std::make_shared<FakeAudioSource>();
    std::shared_ptr<PlayerService> service;
};

// The stream address travels in the extras under "url", the duration in milliseconds becomes a
// chrono value, and a track without a cover must give no artUri at all.
TEST_F(PlayerServiceTest, MediaItemCarriesTheTrackAndItsAddress)
{
    Track t = track(QStringLiteral("q1"));
    t.albumTitle = QStringLiteral("Album");
    t.coverUrl = QStringLiteral("http://img/c.jpg");
    const MediaItem item = PlayerService::trackToMediaItem(t, QStringLiteral("http://a/s"));
    EXPECT_EQ(item.id, t.id);
    EXPECT_EQ(item.title, t.title);
    EXPECT_EQ(item.album, t.albumTitle);
    EXPECT_EQ(item.artist, t.artistName);
    EXPECT_EQ(item.duration, 1000ms);
    EXPECT_EQ(item.artUri, QUrl(QStringLiteral("http://img/c.jpg")));
    EXPECT_EQ(item.extras, (QVariantMap{{"url", "http://a/s"}}));
    EXPECT_FALSE(PlayerService::trackToMediaItem(track("x"), "u").artUri.has_value());
}

// The answer seed, r1, r2, r1, r3 loses the seed and the repeated r1, leaving three tracks, which
// the reversal turns into r3, r2, r1. Filtering has to come before the shuffle: reversing first
// and then dropping repeats would give r3, r1, r2.
TEST_F(PlayerServiceTest, PlayTrackPlaysRecordsOnceAndAppendsRelatedTracks)
{
    server.route("GET", "/api/context_radio",
                 ScriptedResponse::json(200, radioAnswer({"seed", "r1", "r2", "r1", "r3"})));
    runTask(service->playTrack(track(QStringLiteral("seed"))));
    settle();

    EXPECT_TRUE(engine->commands().contains(
        QStringLiteral("setAudioSource http://127.0.0.1:9/api/stream?id=seed&quality=high&token=") +
        kToken));
    EXPECT_TRUE(engine->playing());
    EXPECT_EQ(currentId(), QStringLiteral("seed"));
    // Shuffled (reversed here), without the seed or a second r1.
    EXPECT_EQ(queueIds(), (QStringList{"seed", "r3", "r2", "r1"}));
    EXPECT_EQ(radioRequests(), 1);
    for (const auto &request : server.requests()) {
        if (request.path == QStringLiteral("/api/context_radio")) {
            EXPECT_EQ(request.query.queryItemValue("artist_name"), QStringLiteral("Band"));
        }
    }
    // The listen is posted in the background, so it is waited for separately; settle() covers just
    // the related tracks.
    ASSERT_TRUE(waitUntil([this] { return listenedIds().size() == 1; }));
    EXPECT_EQ(listenedIds(), QStringList{"seed"});
    EXPECT_EQ(log.linesStartingWith("[PlayerService] Appended 3 auto-queue tracks.").size(), 1);

    const QStringList resolved =
        log.linesStartingWith("[PlayerService] playTrack: URL resolved to ");
    ASSERT_EQ(resolved.size(), 1);
    EXPECT_TRUE(resolved.first().endsWith("&token=")) << resolved.first().toStdString();
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
}

// When no address can be found, playTrack stops before it touches the queue and before it asks for
// related tracks.
TEST_F(PlayerServiceTest, TrackWithoutAddressEndsPlayTrack)
{
    source->missing = {QStringLiteral("gone")};
    runTask(service->playTrack(track(QStringLiteral("gone"))));
    EXPECT_TRUE(queueIds().isEmpty());
    EXPECT_EQ(radioRequests(), 0);
}

// The start is clamped to the requested list: with five tracks, 9 becomes 4 and -2 becomes 0. It
// is then counted among the items that could be built. With t0 missing from three tracks, start 1
// selects t2 from t1 and t2, while start 2 lies past the end, so no item becomes current.
TEST_F(PlayerServiceTest, PlayTracksClampsTheStartAndCountsOnlyBuiltItems)
{
    struct Case {
        int count;
        int start;
        QStringList missing;
        QStringList queue;
        QString current;
    };
    const Case cases[] = {
        {5, 9, {}, {"t0", "t1", "t2", "t3", "t4"}, "t4"},
        {5, -2, {}, {"t0", "t1", "t2", "t3", "t4"}, "t0"},
        {3, 2, {"t0"}, {"t1", "t2"}, ""},
        {3, 1, {"t0"}, {"t1", "t2"}, "t2"},
    };
    for (const Case &c : cases) {
        runTask(service->clearQueue());
        // Removes the current item left by the previous case. Without this, the case that expects
        // no current item would still see t0 from the case before it.
        handler->mediaItem().add(std::nullopt);
        source->missing = c.missing;
        runTask(service->playTracks(tracks(c.count), c.start));
        EXPECT_EQ(queueIds(), c.queue) << c.start;
        EXPECT_EQ(currentId(), c.current) << c.start;
    }
    EXPECT_NO_THROW(runTask(service->playTracks({}, 0)));
}

// A QCoro task starts running as soon as it is called, so the first call is already waiting for a1
// when the second one runs to its end. Once a1 is released, the older call must notice that it was
// replaced and leave the new queue and its current item alone.
TEST_F(PlayerServiceTest, OverlappingPlayTracksLeavesOnlyTheLatestList)
{
    source->hold(QStringLiteral("a1"));
    auto first = service->playTracks(tracks(3, QStringLiteral("a")), 0);
    runTask(service->playTracks(tracks(2, QStringLiteral("b")), 1));
    source->release(QStringLiteral("a1"));
    runTask(std::move(first));

    EXPECT_EQ(queueIds(), (QStringList{"b0", "b1"}));
    EXPECT_EQ(currentId(), QStringLiteral("b1"));
    // The older call stopped at its next check: a2 was never asked for.
    EXPECT_FALSE(source->requested.contains(QStringLiteral("a2")));
}

// The older call is held at its very first address, so it has nothing queued when playTrack takes
// over. After the release it must not add its tracks behind "solo" or replace it.
TEST_F(PlayerServiceTest, PlayTrackTakesOverFromAnOlderPlayTracks)
{
    source->hold(QStringLiteral("a0"));
    auto older = service->playTracks(tracks(2, QStringLiteral("a")), 0);
    runTask(service->playTrack(track(QStringLiteral("solo"))));
    source->release(QStringLiteral("a0"));
    runTask(std::move(older));
    settle();
    EXPECT_EQ(queueIds(), QStringList{"solo"});
}

// A listen belongs to a new start of an item, not to its id alone. The first x gives one listen,
// reloading it gives none, and the new queue beginning with x gives the second. Moving to y and
// back to x brings the total to four.
TEST_F(PlayerServiceTest, SameTrackAfterAQueueReplacementIsRecordedAgain)
{
    runTask(service->playTrack(track(QStringLiteral("x"))));
    settle();
    // Loading the same item again records nothing.
    runTask(handler->skipToQueueItem(0));
    runTask(service->playTracks({track(QStringLiteral("x")), track(QStringLiteral("y"))}, 0));
    settle();
    ASSERT_TRUE(waitUntil([this] { return listenedIds().size() == 2; }));
    // Gives a surplus listen, if one were sent, a chance to arrive before the exact comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(listenedIds(), (QStringList{"x", "x"}));
    // The replaced queue's continuation is asked for again.
    EXPECT_EQ(radioRequests(), 2);
    // A, B, A records A twice.
    runTask(handler->skipToQueueItem(1));
    runTask(handler->skipToQueueItem(0));
    ASSERT_TRUE(waitUntil([this] { return listenedIds().size() == 4; }));
    EXPECT_EQ(listenedIds(), (QStringList{"x", "x", "y", "x"}));
}

// skipToQueueItem takes positions in insertion order, while the trigger counts what is left in
// playing order, here t0, t5, t4, t3, t2, t1. At t4 four tracks are left, so nothing is requested;
// at t2 three are left and the request goes out. Counting in insertion order would have fired at
// t4 already, where just t4 and t5 remain.
TEST_F(PlayerServiceTest, AutoQueueTriggersOnceCountingInPlayingOrder)
{
    runTask(service->playTracks(tracks(6), 0));
    runTask(service->setShuffleMode(true));
    ASSERT_EQ(idsOf(handler->effectiveQueueStream().value()),
              (QStringList{"t0", "t5", "t4", "t3", "t2", "t1"}));
    server.route("GET", "/api/context_radio",
                 ScriptedResponse::json(200, radioAnswer({"t1", "n1"})));

    // t4 is fourth from the end in playing order (second in insertion order).
    runTask(handler->skipToQueueItem(4));
    settle();
    EXPECT_EQ(radioRequests(), 0);
    // t2 has three left, itself included, in playing order.
    runTask(handler->skipToQueueItem(2));
    settle();
    EXPECT_EQ(radioRequests(), 1);
    runTask(handler->skipToQueueItem(2));
    settle();
    EXPECT_EQ(radioRequests(), 1);
    // Queued tracks are appended again (shuffled: reversed here).
    EXPECT_EQ(queueIds(), (QStringList{"t0", "t1", "t2", "t3", "t4", "t5", "n1", "t1"}));
}

// With start 2, t2 plays first and the remaining t0, t1, t3, t4 follow reversed. Four skips reach
// the end of the five tracks; the two extra ones must not move to another track. The empty default
// answer for related tracks keeps the queue from growing meanwhile.
TEST_F(PlayerServiceTest, ShuffledPlayTracksPlaysEveryItemOnceFromTheStart)
{
    runTask(service->setShuffleMode(true));
    runTask(service->playTracks(tracks(5), 2));
    QStringList played{currentId()};
    for (int i = 0; i < 6; ++i) {
        runTask(service->skipToNext());
        // A skip that stays on the same item adds nothing, whereas wrapping round to another track
        // would show up as an extra entry.
        if (currentId() != played.last())
            played.append(currentId());
    }
    // The start first, then the rest in the shuffled (reversed) order.
    EXPECT_EQ(played, (QStringList{"t2", "t4", "t3", "t1", "t0"}));
    EXPECT_EQ(idsOf(handler->effectiveQueueStream().value()), played);
}

// Whether a single track arrives through playTracks, addToQueue or playNext, an empty queue must
// start with it and ask for related tracks exactly once.
TEST_F(PlayerServiceTest, EveryStartOfASingleItemContinuesWithRelatedTracks)
{
    server.route("GET", "/api/context_radio", ScriptedResponse::json(200, radioAnswer({"r"})));
    const Track x = track(QStringLiteral("x"));
    const QList<Track> onlyX{x};
    // A coroutine lambda reads its captures from the closure object, so this vector has to stay
    // alive until each started task has finished.
    const std::vector<std::function<QCoro::Task<>()>> starts{
        [this, onlyX]() -> QCoro::Task<> { co_await service->playTracks(onlyX, 0); },
        [this, x]() -> QCoro::Task<> { co_await service->addToQueue(x); },
        [this, x]() -> QCoro::Task<> { co_await service->playNext(x); },
    };
    for (const auto &startWithX : starts) {
        // Plays and clears another track first, so that state left from an earlier generation
        // would show if it blocked the next one.
        runTask(service->playTrack(track(QStringLiteral("other"))));
        settle();
        runTask(service->clearQueue());
        // Counted after the other track has settled, because that track makes a request of its
        // own.
        const int before = radioRequests();
        runTask(startWithX());
        settle();
        EXPECT_EQ(radioRequests(), before + 1);
        EXPECT_EQ(queueIds(), (QStringList{"x", "r"}));
    }
}

// The server keeps offering the same three tracks. The queue begins with the seed and those three,
// at indexes 0 to 3, so the fourth skip can succeed only if tracks already queued may be appended
// again.
TEST_F(PlayerServiceTest, AutoQueueKeepsPlaybackGoingWhenRelatedTracksRepeat)
{
    server.route("GET", "/api/context_radio",
                 ScriptedResponse::json(200, radioAnswer({"r1", "r2", "r3"})));
    runTask(service->playTrack(track(QStringLiteral("seed"))));
    settle();
    for (int step = 1; step <= 6; ++step) {
        runTask(service->skipToNext());
        settle();
        // Compares the index because ids repeat in this queue and could not show that playback
        // moved forward.
        ASSERT_EQ(handler->currentIndex(), step) << queueIds().join(' ').toStdString();
    }
    // After six skips the current index is 6, so more than seven entries means there is still
    // something to play next.
    EXPECT_GT(queueIds().size(), 7);
}

// Both edits are made while the replacement waits for a1 and must be held until it is done. Then x
// goes to the end, and y goes directly after the current a1, which gives a0, a1, y, a2, x.
TEST_F(PlayerServiceTest, QueueEditsDuringAReplacementApplyAfterItInOrder)
{
    // Holds the same tracks and start as the playTracks variant, so both kinds of replacement can
    // share one expected result.
    SavedQueue saved;
    for (const Track &t : tracks(3, QStringLiteral("a")))
        saved.tracks.append(t);
    saved.currentIndex = 1;
    const std::function<QCoro::Task<>()> replacements[] = {
        [this]() -> QCoro::Task<> { co_await service->playTracks(tracks(3, "a"), 1); },
        [this, saved]() -> QCoro::Task<> { co_await service->restoreQueue(saved); },
    };
    for (const auto &replace : replacements) {
        runTask(service->clearQueue());
        source->hold(QStringLiteral("a1"));
        auto replacement = replace();
        auto added = service->addToQueue(track(QStringLiteral("x")));
        auto next = service->playNext(track(QStringLiteral("y")));
        // Lets the edits get as far as they can while a1 is still held, so one that failed to wait
        // would show in the final order.
        QCoreApplication::processEvents();
        source->release(QStringLiteral("a1"));
        runTask(std::move(replacement));
        runTask(std::move(added));
        EXPECT_TRUE(runTask(std::move(next)));
        EXPECT_EQ(queueIds(), (QStringList{"a0", "a1", "y", "a2", "x"}));
        EXPECT_EQ(currentId(), QStringLiteral("a1"));
    }
}

TEST_F(PlayerServiceTest, AutoQueueResultIsDroppedWhenTheQueueWasReplaced)
{
    server.route("GET", "/api/context_radio", ScriptedResponse::json(200, radioAnswer({"late"})));
    source->hold(QStringLiteral("late"));
    runTask(service->playTrack(track(QStringLiteral("seed"))));
    // Waiting until "late" is asked for makes sure the first generation already has its server
    // answer. Changing the route earlier could hand it "fresh" instead.
    ASSERT_TRUE(waitUntil([this] { return source->requested.contains(QStringLiteral("late")); }));
    // While the first generation waits, the queue is replaced; the new
    // queue's own generation is not held back by the stale one.
    server.route("GET", "/api/context_radio", ScriptedResponse::json(200, radioAnswer({"fresh"})));
    runTask(service->playTrack(track(QStringLiteral("other"))));
    ASSERT_TRUE(waitUntil([this] { return queueIds().contains(QStringLiteral("fresh")); }));
    source->release(QStringLiteral("late"));
    settle();
    // The queue looks the same whether the late result was discarded or has not come back yet, so
    // the log line is needed to prove that it was discarded.
    ASSERT_TRUE(waitUntil([this] {
        return !log.linesStartingWith("[PlayerService] Auto-queue result dropped").isEmpty();
    }));
    EXPECT_EQ(queueIds(), (QStringList{"other", "fresh"}));
}

// Starting at the first of three tracks already triggers a generation, which is held at the
// address of r. Moving to t1 would trigger another; it must be ignored, so there is one request
// and r is appended once.
TEST_F(PlayerServiceTest, SecondTriggerWhileGeneratingIsDropped)
{
    server.route("GET", "/api/context_radio", ScriptedResponse::json(200, radioAnswer({"r"})));
    source->hold(QStringLiteral("r"));
    runTask(service->playTracks(tracks(3), 0));
    ASSERT_TRUE(waitUntil([this] { return service->isGeneratingAutoQueue(); }));
    runTask(handler->skipToQueueItem(1));
    source->release(QStringLiteral("r"));
    settle();
    EXPECT_EQ(radioRequests(), 1);
    EXPECT_EQ(queueIds(), (QStringList{"t0", "t1", "t2", "r"}));
}

// Repeat modes are checked on the engine, shuffle on the handler's effective order: t0 stays in
// front and t1, t2 are reversed behind it. Switching shuffle off must bring back the insertion
// order.
TEST_F(PlayerServiceTest, ForwardedModesReachTheHandler)
{
    runTask(service->playTracks(tracks(3), 0));
    runTask(service->setRepeatMode(RepeatMode::one));
    EXPECT_EQ(engine->loopMode(), LoopMode::one);
    runTask(service->setRepeatMode(RepeatMode::all));
    EXPECT_EQ(engine->loopMode(), LoopMode::all);
    runTask(service->setRepeatMode(RepeatMode::off));
    EXPECT_EQ(engine->loopMode(), LoopMode::off);
    runTask(service->setShuffleMode(true));
    EXPECT_EQ(idsOf(handler->effectiveQueueStream().value()), (QStringList{"t0", "t2", "t1"}));
    runTask(service->setShuffleMode(false));
    EXPECT_EQ(idsOf(handler->effectiveQueueStream().value()), (QStringList{"t0", "t1", "t2"}));
    runTask(service->addToQueue(track(QStringLiteral("extra"))));
    EXPECT_EQ(queueIds().last(), QStringLiteral("extra"));
}

// ---- the providers ----

TEST_F(PlayerServiceTest, ProvidersFollowTheHandler)
{
    QTemporaryDir dir;
    auto preferences = std::make_shared<QSettings>(dir.filePath(QStringLiteral("preferences.ini")),
                                                   QSettings::IniFormat);
    // The overrides put the fixture's own handler and service behind the providers, so playing
    // through the container drives the same fake engine that the test inspects.
    graph::ProviderContainer container({
        graph::overrideWithValue(audioHandlerProvider, handler),
        graph::overrideWithValue(sharedPreferencesProvider, preferences),
        graph::overrideWithValue(playerServiceProvider, service),
    });
    // Starts with a track on purpose: the value can become empty only if the listener is called
    // straight away with the current state, which the final true argument asks for.
    std::optional<Track> current = track("none");
    auto watchTrack = container.listen(
        currentTrackProvider, [&current](const std::optional<Track> &value) { current = value; },
        true);
    EXPECT_FALSE(current.has_value());
    EXPECT_FALSE(container.read(isPlayingProvider));

    Track played = track(QStringLiteral("p"));
    played.albumTitle = QStringLiteral("Album");
    played.coverUrl = QStringLiteral("http://img/p.jpg");
    runTask(container.read(playerServiceProvider)->playTrack(played));
    ASSERT_TRUE(current.has_value());
    Track expected = played;
    // The track reported by the provider has an empty string as its artist id, so the expected
    // copy is set to that before the two are compared as a whole.
    expected.artistId = QString();
    EXPECT_EQ(*current, expected);
    EXPECT_TRUE(container.read(isPlayingProvider));
    EXPECT_EQ(container.read(durationProvider).value(), std::optional(1000ms));
    EXPECT_EQ(idsOf(*container.read(queueProvider).value()), QStringList{"p"});
    EXPECT_FALSE(
        log.linesStartingWith("[currentTrackProvider] current media item: null").isEmpty());
    EXPECT_FALSE(
        log.linesStartingWith("[currentTrackProvider] current media item: Title p").isEmpty());

    // One call has to reach three places: the engine, the volume provider and the stored
    // "player_volume" preference. The engine's value is polled because it may change after the
    // call returns.
    setVolumeAndSave(container, 0.5);
    ASSERT_TRUE(waitUntil([this] { return engine->volume() == 0.5; }));
    EXPECT_EQ(container.read(volumeProvider).value(), std::optional(0.5));
    EXPECT_EQ(preferences->value(QStringLiteral("player_volume")).toDouble(), 0.5);
}

} // namespace
