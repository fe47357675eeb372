/*
 * Checks that a play queue saved by one run of the player comes back in the next. A test builds a
 * PlaybackRun, plays something, lets it go out of scope and builds another; the database file and
 * the preferences are what carries over between them. The first run calls restoreOnce before it
 * plays, as a starting program would. Saving happens behind the playback calls, so the tests wait
 * for the expected rows before they end a run or look at what was stored.
 */
#include "core/async/run_task.h"
#include "core/network/api_client.h"
#include "core/providers/app_providers.h"
#include "database/app_database.h"
#include "database/app_database_provider.h"
#include "features/auth/auth_providers.h"
#include "features/auth/data/account_data_cleanup.h"
#include "features/player/data/audio_source_repository.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/data/play_queue_keeper.h"
#include "features/player/data/play_queue_store.h"
#include "features/player/data/player_service.h"
#include "features/player/player_providers.h"
#include "features/recommendations/data/history_repository.h"
#include "features/recommendations/data/recommendation_repository.h"
#include "support/fake_audio_engine.h"
#include "support/fake_secure_store.h"
#include "support/media_item_ids.h"
#include "support/pending_tasks.h"
#include "support/recording_taskbar_buttons.h"
#include "support/scripted_http_server.h"
#include "support/snack_bar_recorder.h"

#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>

#include <gtest/gtest.h>

using namespace orvo;
using namespace std::chrono_literals;
using orvo::testing::FakeSecureStore;
using orvo::testing::idsOf;
using orvo::testing::ScriptedHttpServer;
using orvo::testing::ScriptedResponse;
using orvo::testing::SnackBarRecorder;

namespace {

// Makes addresses from the track id and the current token without asking a server, so a test can
// change the token or take tracks away between building a run and restoring its queue.
class StreamAddresses : public AudioSourceRepository {
public:
    QCoro::Task<std::optional<QUrl>> getStreamUrl(QString trackId) override
    {
        // An unavailable track is a normal answer, not an exception: the caller gets an empty
        // optional and has to go on without the track.
        if (missing.contains(trackId))
            co_return std::nullopt;
        co_return QUrl(QStringLiteral("http://127.0.0.1:9/api/stream?id=") + trackId +
                       QStringLiteral("&token=") + token);
    }
    QString token = QStringLiteral("first");
    // Tracks with no address (offline, not downloaded).
    QStringList missing;
};

// The ids count up from t0, so an id also tells the track's place in the list. Durations differ by
// a millisecond per track, which lets a comparison of whole items notice a duration that landed on
// the wrong one.
QList<Track> tracks(int count)
{
    QList<Track> list;
    for (int i = 0; i < count; ++i) {
        Track t;
        t.id = QStringLiteral("t") + QString::number(i);
        t.title = QStringLiteral("Title ") + QString::number(i);
        t.artistName = QStringLiteral("Band");
        t.albumTitle = QStringLiteral("Album");
        t.coverUrl = QStringLiteral("http://img/") + t.id;
        t.durationMs = 180000 + i;
        list.append(t);
    }
    return list;
}

// One run of the program's playback: a handler on the fake engine, the
// service and the queue keeper over the same database file and preferences.
struct PlaybackRun {
    PlaybackRun(const QString &databasePath, std::shared_ptr<QSettings> preferences,
                const QString &backend)
    {
        auto fake = std::make_unique<FakeAudioEngine>();
        // Taken before the move below, which hands the engine to the handler and leaves the local
        // pointer null.
        engine = fake.get();
        // Both clocks stand still and the shuffle merely reverses, so the shuffled order is
        // predictable and no result depends on the time of day.
        handler = std::make_shared<OrvoAudioHandler>(
            std::move(fake), std::make_shared<RecordingTaskbarButtons>(),
            OrvoAudioHandler::Dependencies{
                [] { return qint64(0); }, [] { return std::chrono::steady_clock::time_point{}; },
                [](QList<int> &order) { std::reverse(order.begin(), order.end()); }});
        auto client = ApiClient::create(backend, {});
        // The source already exists here, because its default member initialiser runs before the
        // constructor's body.
        service =
            PlayerService::create(handler, source, std::make_shared<HistoryRepository>(client),
                                  std::make_shared<RecommendationRepository>(client));
        database = std::make_shared<AppDatabase>(DatabaseConnection::forFile(databasePath));
        store = std::make_shared<PlayQueueStore>(database, std::move(preferences));
        keeper = std::make_shared<PlayQueueKeeper>(handler, store);
    }

    // Not owned: it points at the engine given to the handler and must not be used after the
    // handler is gone.
    FakeAudioEngine *engine = nullptr;
    std::shared_ptr<OrvoAudioHandler> handler;
    std::shared_ptr<StreamAddresses> source = std::make_shared<StreamAddresses>();
    std::shared_ptr<PlayerService> service;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<PlayQueueStore> store;
    // Declared last and so destroyed first, which releases the keeper's hold before this struct
    // lets go of the store and the handler it was built on.
    std::shared_ptr<PlayQueueKeeper> keeper;
};

// Holds what outlives a single run: the folder with the database, the preferences, and the server
// that counts the posted listens.
class PlayQueueRestoreTest : public ::testing::Test {
protected:
    PlayQueueRestoreTest()
    {
        server.route("POST", "/api/history", ScriptedResponse::json(201, QJsonObject{}));
        // An empty list offers no radio tracks, so the row counts expected below are just the
        // tracks that the test queued.
        server.route("GET", "/api/context_radio", ScriptedResponse::json(200, QJsonArray{}));
    }

    std::unique_ptr<PlaybackRun> start()
    {
        // Returned by pointer so that a test can end the run by closing a block. Path and
        // preferences are the same at each call, which is what makes the second run a restart of
        // the first.
        return std::make_unique<PlaybackRun>(databasePath(), preferences, server.baseUrl());
    }
    QString databasePath() const { return dir.filePath(QStringLiteral("queue.db")); }
    // The saves are queued behind the change and written on the database's
    // worker; read back through the same connection.
    static qsizetype storedRows(PlaybackRun &run)
    {
        // Counts the tracks that load gives back, not the raw rows of the table.
        return runTask(run.store->load()).tracks.size();
    }
    static void waitForRows(PlaybackRun &run, qsizetype rows)
    {
        // Polls, since the rows arrive later than the call that changed the queue. A failed ASSERT
        // leaves just this helper, not the test that called it, and prints the count found.
        ASSERT_TRUE(waitUntil([&] { return storedRows(run) == rows; })) << storedRows(run);
    }

    // Must be declared before the preferences, whose initialiser asks it for a path. The folder
    // and the files in it are removed with the fixture.
    QTemporaryDir dir;
    std::shared_ptr<QSettings> preferences = std::make_shared<QSettings>(
        dir.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat);
    ScriptedHttpServer server;
    SnackBarRecorder snacks;
};

TEST_F(PlayQueueRestoreTest, QueueCurrentItemShuffleAndPositionComeBackPaused)
{
    QList<MediaItem> queue;
    QList<int> shuffleOrder;
    {
        auto run = start();
        // False because nothing has been saved yet in the new folder.
        EXPECT_FALSE(runTask(run->keeper->restoreOnce(run->service)));
        runTask(run->service->playTracks(tracks(5), 0));
        runTask(run->service->setShuffleMode(true));
        // The number is an index in insertion order, so t2 becomes current although the queue is
        // shuffled.
        runTask(run->handler->skipToQueueItem(2));
        run->engine->setPosition(42s);
        runTask(run->service->pause());
        // Written on pausing, not on every tick.
        EXPECT_EQ(preferences->value(PlayQueueStore::kPositionKey).toLongLong(), 42000);
        waitForRows(*run, 5);
        // The listens of this run reach the server before they are counted.
        orvo::testing::finishPendingTasks();
        // Copied out while the run is alive; the second run is compared with these after the first
        // is destroyed.
        queue = run->handler->queue().value();
        shuffleOrder = run->handler->shuffleIndices();
    }
    // Taken once the first run has sent everything, so that any later rise can come only from the
    // second run.
    const int listensBefore = server.count("POST", "/api/history");

    auto run = start();
    // The new run signs in with another token: addresses are made anew.
    run->source->token = QStringLiteral("second");
    EXPECT_TRUE(runTask(run->keeper->restoreOnce(run->service)));
    const QList<MediaItem> restored = run->handler->queue().value();
    EXPECT_EQ(idsOf(restored), idsOf(queue));
    for (int i = 0; i < restored.size(); ++i) {
        MediaItem expected = queue.at(i);
        // The address is the one field expected to change. For t2 it now ends in
        // id=t2&token=second, while the rest must equal the item of the first run.
        expected.extras = {{"url", QStringLiteral("http://127.0.0.1:9/api/stream?id=") +
                                       expected.id + QStringLiteral("&token=second")}};
        EXPECT_EQ(restored.at(i), expected) << i;
    }
    EXPECT_TRUE(run->handler->shuffleEnabled());
    // The saved order itself must return; shuffling again at restore could give another one.
    EXPECT_EQ(run->handler->shuffleIndices(), shuffleOrder);
    EXPECT_EQ(run->handler->currentIndex(), 2);
    ASSERT_TRUE(run->handler->mediaItem().value().has_value());
    EXPECT_EQ(run->handler->mediaItem().value()->id, QStringLiteral("t2"));
    // The same 42 s in three units: the engine was set in seconds, the preferences hold 42000
    // milliseconds, and the seek command is written in microseconds.
    EXPECT_TRUE(run->engine->commands().contains(QStringLiteral("seek 42000000")))
        << run->engine->commands().join(", ").toStdString();
    // Paused: nothing plays until the listener presses play.
    EXPECT_FALSE(run->engine->commands().contains(QStringLiteral("play")));
    EXPECT_FALSE(run->engine->playing());
    EXPECT_FALSE(run->handler->playbackState().value().playing);
    // The restored item was recorded by the run that played it.
    orvo::testing::finishPendingTasks();
    // Counted after the pending tasks are finished, as a post still under way would otherwise be
    // missed.
    EXPECT_EQ(server.count("POST", "/api/history"), listensBefore);
    // A second restore in the same run does nothing.
    EXPECT_FALSE(runTask(run->keeper->restoreOnce(run->service)));
}

TEST_F(PlayQueueRestoreTest, SavedPositionStaysWithItsItem)
{
    {
        auto run = start();
        runTask(run->keeper->restoreOnce(run->service));
        runTask(run->service->playTracks(tracks(3), 1));
        run->engine->setPosition(42s);
        runTask(run->service->pause());
        waitForRows(*run, 3);
        // The rows may be there before other posted events have run, so these get their turn
        // before the run is destroyed.
        QCoreApplication::processEvents();
    }
    {
        // Offline: nothing comes back, and nothing saved is overwritten.
        auto run = start();
        // Set before restoreOnce, which is when the addresses are asked for. With none of the
        // three available the restore reports false.
        run->source->missing = {"t0", "t1", "t2"};
        EXPECT_FALSE(runTask(run->keeper->restoreOnce(run->service)));
        // Lets a queued save run first; without this the checks below could pass before an
        // overwrite took place.
        QCoreApplication::processEvents();
        EXPECT_EQ(preferences->value(PlayQueueStore::kPositionKey).toLongLong(), 42000);
        EXPECT_EQ(preferences->value(PlayQueueStore::kCurrentIndexKey).toInt(), 1);
        EXPECT_EQ(storedRows(*run), 3);
    }
    // The saved item is gone: the one after it starts from its beginning.
    auto run = start();
    run->source->missing = {"t1"};
    EXPECT_TRUE(runTask(run->keeper->restoreOnce(run->service)));
    ASSERT_TRUE(run->handler->mediaItem().value().has_value());
    EXPECT_EQ(run->handler->mediaItem().value()->id, QStringLiteral("t2"));
    // The saved 42 s belonged to t1. Starting t2 there would be wrong, so no seek of any kind may
    // have reached the engine.
    for (const QString &command : run->engine->commands())
        EXPECT_FALSE(command.startsWith(QStringLiteral("seek"))) << command.toStdString();
}

TEST_F(PlayQueueRestoreTest, DamagedRowsAreSkipped)
{
    {
        auto run = start();
        runTask(run->keeper->restoreOnce(run->service));
        runTask(run->service->playTracks(tracks(4), 0));
        runTask(run->handler->skipToQueueItem(2));
        waitForRows(*run, 4);
        QCoreApplication::processEvents();
    }
    {
        // Opened without the create flag, so a wrong path throws here instead of producing a new
        // empty database.
        SQLite::Database raw(databasePath().toStdString(), SQLite::OPEN_READWRITE);
        // Three kinds of damage: text that is not JSON, valid JSON whose title is a number, and a
        // blob in an additional row at position 9. Rows 2 and 3 stay intact.
        raw.exec("UPDATE queue_items SET track_data = 'not json' WHERE position = 0");
        raw.exec(
            "UPDATE queue_items SET track_data = '{\"id\":\"t1\",\"title\":5}' WHERE position = 1");
        raw.exec(
            "INSERT INTO queue_items (track_id, track_data, position) VALUES ('x', X'00FF', 9)");
    }
    auto run = start();
    EXPECT_TRUE(runTask(run->keeper->restoreOnce(run->service)));
    EXPECT_EQ(idsOf(run->handler->queue().value()), (QStringList{"t2", "t3"}));
    // Index 2 was saved as current. With the two rows before it dropped, t2 now stands at index 0,
    // so the saved index has to follow its item and not be applied to the shortened list.
    EXPECT_EQ(run->handler->mediaItem().value()->id, QStringLiteral("t2"));
}

TEST_F(PlayQueueRestoreTest, ClearedStoreRestoresNothing)
{
    {
        auto run = start();
        runTask(run->keeper->restoreOnce(run->service));
        runTask(run->service->playTracks(tracks(3), 1));
        waitForRows(*run, 3);
        QCoreApplication::processEvents();
        // Called after the save has arrived, so there really are three rows to delete.
        runTask(run->store->clear());
        EXPECT_EQ(storedRows(*run), 0);
    }
    auto run = start();
    EXPECT_FALSE(runTask(run->keeper->restoreOnce(run->service)));
    EXPECT_TRUE(run->handler->queue().value().isEmpty());
}

// The program's wiring: the queue comes back once the stored token signs
// the listener in, and signing out forgets it.
TEST_F(PlayQueueRestoreTest, QueueComesBackAfterSignInAndSignOutForgetsIt)
{
    {
        auto run = start();
        runTask(run->keeper->restoreOnce(run->service));
        runTask(run->service->playTracks(tracks(3), 1));
        runTask(run->service->setShuffleMode(true));
        waitForRows(*run, 3);
        QCoreApplication::processEvents();
    }
    auto run = start();
    auto secrets = std::make_shared<FakeSecureStore>();
    // The token must be in the store before the container is read, since the sign-in that sets off
    // the restore depends on finding it.
    runTask(secrets->write(AuthRepository::kTokenKey, QStringLiteral("T")));
    // The providers are given this run's own objects, so what the container does can be checked on
    // the handler, engine and store of the run.
    graph::ProviderContainer container({
        graph::overrideWithValue(audioHandlerProvider, run->handler),
        graph::overrideWithValue(sharedPreferencesProvider, preferences),
        graph::overrideWithValue(appDatabaseProvider, run->database),
        graph::overrideWithValue(playerServiceProvider, run->service),
        graph::overrideWith(
            authStateProvider,
            graph::StateNotifierProvider<AuthNotifier>::Body([secrets](graph::Ref &) {
                return std::make_shared<AuthNotifier>(std::make_shared<AuthRepository>(
                    QStringLiteral("http://127.0.0.1:9"), secrets));
            })),
    });
    auto restore = container.listen(queueRestoreProvider, [](const auto &) {});
    // Waits for the value true, not just for any value: a restore that ended with false would keep
    // this waiting until it gives up. The test itself has not called restoreOnce on this run.
    ASSERT_TRUE(waitUntil([&] {
        const auto state = container.read(queueRestoreProvider);
        return state.hasValue() && *state.value();
    }));
    EXPECT_EQ(idsOf(run->handler->queue().value()), (QStringList{"t0", "t1", "t2"}));
    EXPECT_EQ(run->handler->mediaItem().value()->id, QStringLiteral("t1"));
    EXPECT_TRUE(container.read(shuffleModeProvider));

    // Playback is started first, otherwise the checks below that nothing is playing would hold
    // without the cleanup doing anything.
    runTask(run->service->play());
    // fromGraph needs a Ref, which a provider's body receives, hence this small provider made just
    // for the test.
    const graph::Provider<AccountDataCleanup> cleanupProvider(
        [](graph::Ref &ref) { return AccountDataCleanup::fromGraph(ref); });
    runTask(clearAccountData(container.read(cleanupProvider)));
    EXPECT_EQ(storedRows(*run), 0);
    // The key itself has to be gone; a stored 0 would still name a first item as current.
    EXPECT_FALSE(preferences->contains(PlayQueueStore::kCurrentIndexKey));
    // Nothing of the account plays on or stays in memory.
    EXPECT_TRUE(run->handler->queue().value().isEmpty());
    EXPECT_FALSE(run->handler->mediaItem().value().has_value());
    EXPECT_FALSE(run->handler->playbackState().value().playing);
    EXPECT_FALSE(run->engine->playing());

    // The next account restores its own (empty) queue at sign-in, and only
    // its own changes are saved.
    EXPECT_FALSE(runTask(container.read(playQueueKeeperProvider)->restoreOnce(run->service)));
    runTask(run->service->addToQueue(tracks(1).first()));
    // Exactly one row shows two things: changes are saved again after the cleanup, and the three
    // tracks of the previous account were not written back.
    waitForRows(*run, 1);
}

} // namespace
