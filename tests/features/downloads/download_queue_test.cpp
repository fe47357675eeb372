/*
 * Exercises the download queue from the request to the stored file, and the removal of files
 * again. A test usually sets the server's answer, runs downloadTrack() to its end and then
 * compares three places that must agree: the state map in downloads(), the files on disk and the
 * path in the cached row. Where timing matters, the server holds its answers and the test releases
 * them step by step. Later tests cover what offline albums and playlists protect, and what is
 * cleaned up at the start.
 */
#include "download_fixture.h"

#include "database/playlist_dao.h"
#include "features/auth/data/account_data_cleanup.h"
#include "features/downloads/downloads_providers.h"
#include "support/log_capture.h"
#include "support/scripted_http_server.h"

#include <QUuid>

using namespace orvo;
using namespace orvo::testing;

namespace {

using Answer = StreamingHttpServer::Answer;

// Rebuilds the expected body with the server's own byteAt(). The array may start uninitialised
// because the loop sets each byte.
QByteArray servedBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = StreamingHttpServer::byteAt(i);
    return bytes;
}

using DownloadQueueTest = DownloadFixture;

} // namespace

TEST_F(DownloadQueueTest, StreamsTheTrackToANewFileAndRecordsIt)
{
    // Qt reports progress at most every 150 ms: 48 pieces 20 ms apart take
    // long enough for several reports.
    constexpr qint64 size = 3 * 1024 * 1024 + 17;
    // The size is constexpr, so the lambda can use it without a capture. It is 3145745 bytes, 17
    // more than 3 MiB, so a file cut at a round block boundary would not match.
    server_.respond = [](const auto &) {
        return Answer{.size = size, .pace = std::chrono::milliseconds(20)};
    };
    QList<DownloadState> seen;
    auto subscription = graph().listen(
        downloadQueueProvider, [&](const DownloadMap &map) { seen.append(map.value("42")); });
    LogCapture log;

    runTask(queue()->downloadTrack(track("42", "album-1")));

    EXPECT_EQ(downloads().value("42"), DownloadState::completed());
    // Queued, downloading at 0.0, at least one progress report, and completed make four. As an
    // ASSERT it also guards the indexing below.
    ASSERT_GE(seen.size(), 4);
    EXPECT_EQ(seen[0], DownloadState::queued());
    EXPECT_EQ(seen[1], DownloadState::downloading(0.0));
    double last = 0.0;
    int partial = 0;
    // Skips the first state, queued, and the last, completed: of six states, the indices 1 to 4
    // are checked. Progress may repeat but must not go back.
    for (qsizetype i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].status, DownloadStatus::downloading);
        EXPECT_GE(seen[i].progress, last);
        last = seen[i].progress;
        // The condition adds 1 for a report strictly between start and end; a 0.0 or 1.0 adds
        // nothing.
        partial += seen[i].progress > 0.0 && seen[i].progress < 1.0;
    }
    EXPECT_GT(partial, 0) << "no progress between start and end";

    const QStringList files = filesOnDisk();
    ASSERT_EQ(files.size(), 1);
    // A UUID has 32 hex digits and 4 hyphens, 36 characters; the length excludes braces and a
    // leftover temporary suffix.
    EXPECT_EQ(files[0].size(), 36);
    EXPECT_FALSE(QUuid::fromString(files[0]).isNull());
    QFile file(cacheDir().filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both arrays of 3 MiB on a
    // mismatch.
    EXPECT_TRUE(file.readAll() == servedBytes(size));

    const auto row = runTask(cache().getTrack("42"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->localFilePath, cacheDir().filePath(files[0]));
    EXPECT_EQ(row->title, "Title 42");
    EXPECT_EQ(row->albumId, "album-1");
    EXPECT_EQ(row->durationMs, 180'000);
    EXPECT_EQ(row->isrc, "ISRC42");
    EXPECT_EQ(row->streamUrl, std::nullopt);
    EXPECT_TRUE(runTask(graph().readFuture(isTrackDownloadedProvider("42"))));

    ASSERT_EQ(server_.requests().size(), 1);
    const auto &request = server_.requests().first();
    EXPECT_EQ(request.path, "/api/stream");
    // The id comes first, and "high" is the quality that the fixture writes into the preferences.
    EXPECT_EQ(request.query.toString(), "id=42&quality=high");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer tok-123");
    EXPECT_EQ(log.linesStartingWith("[Download] Finished downloading track: 42 to ").size(), 1);
    // The token was sent in the header above but must not reach any log line.
    EXPECT_TRUE(log.lines().filter("tok-123").isEmpty());
}

TEST_F(DownloadQueueTest, WithoutALengthProgressStaysAtZeroUntilComplete)
{
    server_.respond = [](const auto &) { return Answer{.size = 1024 * 1024, .sendLength = false}; };
    QList<DownloadState> seen;
    auto subscription = graph().listen(
        downloadQueueProvider, [&](const DownloadMap &map) { seen.append(map.value("1")); });

    runTask(queue()->downloadTrack(track("1")));

    // With no total there is no share to compute. The exact comparison also shows that data
    // arriving does not add further states at 0.0.
    EXPECT_EQ(seen, (QList<DownloadState>{DownloadState::queued(), DownloadState::downloading(0.0),
                                          DownloadState::completed()}));
    ASSERT_EQ(filesOnDisk().size(), 1);
    EXPECT_EQ(QFileInfo(cacheDir().filePath(filesOnDisk()[0])).size(), 1024 * 1024);
}

TEST_F(DownloadQueueTest, AFailedTransferLeavesNoFileAndAFailedState)
{
    const struct {
        const char *name;
        Answer answer;
    } cases[] = {
        {"connection cut half-way", Answer{.size = 2 * 1024 * 1024, .cutAfter = 1024 * 1024}},
        {"server error", Answer{.status = 500, .size = 100}},
        {"unknown track", Answer{.status = 404, .size = 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Captures the row by reference, which holds because the transfer ends within this round
        // and the next round sets a new answer.
        server_.respond = [&c](const auto &) { return c.answer; };
        LogCapture log;
        // The row's name serves as the track id, so each row has its own entry in the state map,
        // which is kept across the loop.
        runTask(queue()->downloadTrack(track(c.name)));

        const DownloadState state = downloads().value(c.name);
        EXPECT_EQ(state.status, DownloadStatus::failed);
        // Back to zero even in the first row, where half of the 2 MiB had arrived.
        EXPECT_EQ(state.progress, 0.0);
        ASSERT_TRUE(state.error);
        EXPECT_FALSE(state.error->isEmpty());
        // Temporary files are listed as well, so this covers the partly written one.
        EXPECT_EQ(filesOnDisk(), QStringList());
        EXPECT_FALSE(runTask(cache().getTrack(c.name)));
        // The log line must carry the same error text as the state, and appear once.
        EXPECT_EQ(log.linesStartingWith(QString("[Download] Failed downloading track ") + c.name +
                                        ": " + *state.error)
                      .size(),
                  1);
    }
}

TEST_F(DownloadQueueTest, AFailedDownloadMayStartAgain)
{
    server_.respond = [](const auto &) { return Answer{.status = 503}; };
    runTask(queue()->downloadTrack(track("9")));
    // The second call must start from a failed state; from a completed one it would send no
    // request and prove nothing about retrying.
    ASSERT_EQ(downloads().value("9").status, DownloadStatus::failed);

    server_.respond = [](const auto &) { return Answer{.size = 64}; };
    runTask(queue()->downloadTrack(track("9")));
    EXPECT_EQ(downloads().value("9"), DownloadState::completed());
    EXPECT_EQ(filesOnDisk().size(), 1);
}

TEST_F(DownloadQueueTest, UnreachableBackendFails)
{
    // Changed before queue() builds the graph, so the queue starts with the unreachable address.
    prefs_->setValue("settings_api_base_url",
                     QString("http://127.0.0.1:%1").arg(ScriptedHttpServer::closedPort()));
    runTask(queue()->downloadTrack(track("5")));
    EXPECT_EQ(downloads().value("5").status, DownloadStatus::failed);
    EXPECT_EQ(filesOnDisk(), QStringList());
}

TEST_F(DownloadQueueTest, SevenTracksGoThreeAtATime)
{
    server_.respond = [](const auto &) { return Answer{.size = 1000, .hold = true}; };
    QList<Track> tracks;
    for (int i = 1; i <= 7; ++i)
        tracks.append(track(QString::number(i)));

    // Started but not yet run to its end: the answers are held, so waiting here would block. The
    // task is kept and finished after the loop.
    auto all = queue()->downloadTracks(tracks);
    const auto completed = [&] {
        const DownloadMap map = downloads();
        return std::count_if(map.cbegin(), map.cend(), [](const DownloadState &d) {
            return d.status == DownloadStatus::completed;
        });
    };
    qsizetype finished = 0;
    // Seven tracks in slices of three give 3, 3 and 1. Each round waits until its slice is held,
    // checks it and lets it go.
    for (const int expected : {3, 3, 1}) {
        ASSERT_TRUE(waitUntil([&] { return server_.held() == expected; }));
        // Nothing of the next slice starts while this one runs.
        QCoreApplication::processEvents();
        // Checked again after the pending events have run, since the wait above ends as soon as
        // the number is reached and a fourth request could still follow.
        EXPECT_EQ(server_.held(), expected);
        EXPECT_EQ(server_.open(), expected);
        // `finished` is 0, 3 and 6 in the three rounds, so no track of the current slice is done
        // while its answers are held.
        EXPECT_EQ(completed(), finished);
        server_.release();
        finished += expected;
        // The completed states arrive through the event loop, some time after release().
        ASSERT_TRUE(waitUntil([&] { return completed() == finished; }));
    }
    runTask(std::move(all));

    EXPECT_EQ(server_.requests().size(), 7);
    for (const Track &t : tracks)
        EXPECT_EQ(downloads().value(t.id), DownloadState::completed()) << t.id.toStdString();
    EXPECT_EQ(filesOnDisk().size(), 7);
}

TEST_F(DownloadQueueTest, ASecondCallWhileDownloadingOrDoneIsRefused)
{
    server_.respond = [](const auto &) { return Answer{.size = 100, .hold = true}; };
    auto first = queue()->downloadTrack(track("3"));
    // Returns although the first call is still open. If it waited for that download it could not
    // end, because the answer is released only below.
    runTask(queue()->downloadTrack(track("3")));
    ASSERT_TRUE(waitUntil([&] { return server_.held() == 1; }));
    server_.release();
    runTask(std::move(first));
    // The third call meets a completed track, so this covers the other half: three calls, one
    // request and one file.
    runTask(queue()->downloadTrack(track("3")));

    EXPECT_EQ(server_.requests().size(), 1);
    EXPECT_EQ(filesOnDisk().size(), 1);
}

TEST_F(DownloadQueueTest, AnExistingFileIsReusedNotDownloadedAgain)
{
    const QString kept = existingFile("kept");
    storeRow("4", kept);
    // The server would answer, so the empty request list below shows the queue's decision and not
    // a failure.
    server_.respond = [](const auto &) { return Answer{.size = 100}; };

    runTask(queue()->downloadTrack(track("4")));

    EXPECT_EQ(downloads().value("4"), DownloadState::completed());
    EXPECT_TRUE(server_.requests().isEmpty());
    EXPECT_EQ(filesOnDisk(), QStringList{"kept"});
    EXPECT_EQ(storedPath("4"), kept);
}

TEST_F(DownloadQueueTest, AFileDeletedByHandIsDownloadedAgainIntoANewFile)
{
    // The row names a file that does not exist. A path in the database is therefore not enough to
    // count as downloaded.
    storeRow("4", cacheDir().filePath("gone"));
    server_.respond = [](const auto &) { return Answer{.size = 100}; };

    runTask(queue()->downloadTrack(track("4")));

    ASSERT_EQ(filesOnDisk().size(), 1);
    // The row now points to the new file; a path left at "gone" would cause another download next
    // time.
    EXPECT_EQ(storedPath("4"), cacheDir().filePath(filesOnDisk()[0]));
    const auto row = runTask(cache().getTrack("4"));
    EXPECT_EQ(row->title, "Title 4");
}

TEST_F(DownloadQueueTest, SignedOutSendsNoAuthorisation)
{
    // Emptied before the graph exists, so no token is read. The header has to be absent, not
    // empty, and the download still works.
    store_->values.clear();
    server_.respond = [](const auto &) { return Answer{.size = 10}; };
    runTask(queue()->downloadTrack(track("6")));
    ASSERT_EQ(server_.requests().size(), 1);
    EXPECT_FALSE(server_.requests().first().headers.contains("authorization"));
    EXPECT_EQ(downloads().value("6"), DownloadState::completed());
}

TEST_F(DownloadQueueTest, RemovalKeepsFilesThatAnOfflineCollectionNeeds)
{
    auto &playlists = db_->playlistDao();
    runTask(playlists.createPlaylist(PlaylistsCompanion::insert("p1", "Mix")));
    // The last row marks other collections, not none, so a mark protects a track only if the track
    // belongs to that collection.
    const struct {
        const char *name;
        QStringList offlineAlbums;
        QStringList offlinePlaylists;
        bool kept;
        const char *logLine;
    } cases[] = {
        {"album marked",
         {"album-1"},
         {},
         true,
         "[Download] Keeping track t because it is part of an offline album."},
        {"playlist marked",
         {},
         {"p1"},
         true,
         "[Download] Keeping track t because it is part of an offline playlist (p1)."},
        {"nothing marked",
         {"other"},
         {"other"},
         false,
         "[Download] Deleted physical file for track t."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The old graph goes before the preferences are written, so the new one starts from this
        // row's marks and with an empty state map.
        graph_.reset();
        prefs_->setValue("offline_albums", c.offlineAlbums);
        prefs_->setValue("offline_playlists", c.offlinePlaylists);
        const QString path = existingFile("file-t");
        storeRow("t", path, "album-1");
        // The database is shared by all rows; clearing first keeps the track from being added to
        // the playlist again in each round.
        runTask(playlists.clearPlaylistTracks("p1"));
        runTask(playlists.addTrackToPlaylist("p1", "t"));
        server_.respond = [](const auto &) { return Answer{.size = 10}; };
        // The file is already there, so this sends no request; it puts "t" into the state map as
        // completed, which the removal must keep or drop.
        runTask(queue()->downloadTrack(track("t", "album-1")));
        ASSERT_EQ(downloads().value("t"), DownloadState::completed());
        LogCapture log;

        runTask(queue()->removeDownloadedFile("t"));

        EXPECT_EQ(QFile::exists(path), c.kept);
        // File, stored path, state and the provider's answer must change together; a path left
        // without its file would point to nothing.
        EXPECT_EQ(storedPath("t"), c.kept ? std::optional<QString>(path) : std::nullopt);
        EXPECT_EQ(downloads().contains("t"), c.kept);
        EXPECT_EQ(log.linesStartingWith(c.logLine).size(), 1);
        EXPECT_EQ(runTask(graph().readFuture(isTrackDownloadedProvider("t"))), c.kept);
    }
}

TEST_F(DownloadQueueTest, RemovingAFileAlreadyDeletedByHandStillForgetsIt)
{
    storeRow("8", existingFile("f8"));
    // Finds the existing file and marks the track as completed. The file is deleted only
    // afterwards, so both the state and the row are out of date when the removal runs.
    runTask(queue()->downloadTrack(track("8")));
    QFile::remove(cacheDir().filePath("f8"));

    runTask(queue()->removeDownloadedFile("8"));

    EXPECT_EQ(storedPath("8"), std::nullopt);
    EXPECT_FALSE(downloads().contains("8"));
}

TEST_F(DownloadQueueTest, RemovingATrackWithoutAFileChangesNothing)
{
    server_.respond = [](const auto &) { return Answer{.status = 500}; };
    // "x" has a failed state but no row, and "y" below has a row without a path. In neither case
    // is there a file to delete, so the failure stays visible and the row stays stored.
    runTask(queue()->downloadTrack(track("x")));
    storeRow("y", std::nullopt);

    runTask(queue()->removeDownloadedFile("x"));
    runTask(queue()->removeDownloadedFile("y"));

    EXPECT_EQ(downloads().value("x").status, DownloadStatus::failed);
    EXPECT_TRUE(runTask(cache().getTrack("y")));
}

TEST_F(DownloadQueueTest, PartialFilesOfAnEarlierRunAreRemovedAtStart)
{
    // The first name has the form of a finished download, the second is the same with a dot and
    // six characters added, as a partial file, and the third does not belong to the queue.
    existingFile("0f0e0d0c-0b0a-4908-8706-050403020100");
    existingFile("0f0e0d0c-0b0a-4908-8706-050403020100.aB3xYz");
    existingFile("notes.txt");

    // Only creates the notifier; no download is needed for the cleanup to run.
    queue();

    // The finished file stays although no row refers to it, so the cleanup goes by the form of the
    // name. The list is sorted by name, digits before letters.
    EXPECT_EQ(filesOnDisk(), (QStringList{"0f0e0d0c-0b0a-4908-8706-050403020100", "notes.txt"}));
}

TEST_F(DownloadQueueTest, AfterSignOutAnOfflinePlaylistStillKeepsItsFiles)
{
    auto &playlists = db_->playlistDao();
    runTask(playlists.createPlaylist(PlaylistsCompanion::insert("p1", "Mix")));
    runTask(playlists.addTrackToPlaylist("p1", "t"));
    const QString path = existingFile("file-t");
    storeRow("t", path, "album-1");
    // Marked while the database still links "t" to "p1"; after the sign-out that link is gone.
    runTask(graph().readNotifier(offlinePlaylistsProvider)->addPlaylist("p1"));
    runTask(graph().readNotifier(offlineAlbumsProvider)->addAlbum("album-1"));

    // Signing out empties the local playlists; signing in again lists the
    // playlist without reading its tracks.
    const graph::Provider<AccountDataCleanup> cleanupProvider(
        [](graph::Ref &ref) { return AccountDataCleanup::fromGraph(ref); });
    // The provider above exists just to supply the Ref that AccountDataCleanup::fromGraph() takes.
    runTask(clearAccountData(graph().read(cleanupProvider)));
    EXPECT_TRUE(runTask(playlists.getAllPlaylists()).isEmpty());
    // The playlist comes back under the same id but without a call to addTrackToPlaylist(), so the
    // database lists no tracks for it.
    runTask(playlists.createPlaylist(PlaylistsCompanion::insert("p1", "Mix")));

    // The album is removed from the device; the playlist still needs t.
    runTask(graph().readNotifier(offlineAlbumsProvider)->removeAlbum("album-1"));
    // With the album's mark gone, only "p1" can keep the file, and its track list in the database
    // is empty. The queue must know from something that outlived the sign-out that "t" belongs to
    // it; a look at the playlist table alone would delete the file.
    runTask(queue()->removeDownloadedFile("t"));

    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(storedPath("t"), path);
}
