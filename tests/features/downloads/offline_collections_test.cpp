/*
 * Checks what a whole collection reports about its downloads, and how the offline marks for albums
 * and playlists are kept. The first test sets the download map by hand through a scripted queue,
 * the second goes by stored rows and files on disk, and the third by lists in the settings. Each
 * of them calls scriptedQueue() before it uses graph_, because that call builds the container when
 * there is none yet.
 */
#include "download_fixture.h"

#include "features/downloads/downloads_providers.h"

using namespace orvo;
using namespace orvo::testing;

namespace {

// A queue whose map the test sets directly.
class ScriptedQueue : public DownloadQueueNotifier {
public:
    using DownloadQueueNotifier::DownloadQueueNotifier;
    using DownloadQueueNotifier::setState;
};

class OfflineCollectionsTest : public DownloadFixture {
protected:
    // Builds the container on first use, then reads the provider so that its factory runs and
    // fills scripted_. A graph_ made earlier without this override would leave scripted_ null.
    std::shared_ptr<ScriptedQueue> scriptedQueue()
    {
        if (!graph_)
            graph_ = std::make_unique<graph::ProviderContainer>(std::vector<graph::Override>{
                graph::overrideWithValue(sharedPreferencesProvider, prefs_),
                graph::overrideWithValue(appDatabaseProvider, db_),
                graph::overrideWith(downloadQueueProvider, [this](graph::Ref &ref) {
                    // Kept under its own type, since setState is public only on ScriptedQueue and
                    // not on the notifier type it derives from.
                    scripted_ = std::make_shared<ScriptedQueue>(ref);
                    return scripted_;
                })});
        graph_->read(downloadQueueProvider);
        return scripted_;
    }

    std::shared_ptr<ScriptedQueue> scripted_;
};

} // namespace

TEST_F(OfflineCollectionsTest, CombinedStateOfABatch)
{
    const QStringList ids{"a", "b", "c", "d"};
    // Ids without an entry are left out of the mean: a at 1 and b at 0.5 give 1.5 / 2 = 0.75,
    // where dividing by all four ids would give 0.375. A queued track counts as 0 and keeps the
    // batch running even beside a failed one. Once nothing runs, one failure makes the batch
    // failed, without the track's own message.
    const struct {
        const char *name;
        DownloadMap map;
        std::optional<DownloadState> expected;
    } cases[] = {
        {"no entries", {{"other", DownloadState::completed()}}, std::nullopt},
        {"completed, half-way and no entry",
         {{"a", DownloadState::completed()}, {"b", DownloadState::downloading(0.5)}},
         DownloadState::downloading(0.75)},
        {"queued counts as running",
         {{"a", DownloadState::queued()}, {"b", DownloadState::failed("x")}},
         DownloadState::downloading(0.0)},
        {"all done",
         {{"a", DownloadState::completed()}, {"b", DownloadState::completed()}},
         DownloadState::completed()},
        {"one failed",
         {{"a", DownloadState::completed()}, {"b", DownloadState::failed("net down")}},
         DownloadState::failed(std::nullopt)},
    };
    auto queue = scriptedQueue();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        queue->setState(c.map);
        EXPECT_EQ(graph_->read(batchDownloadStateProvider(ids)), c.expected);
    }
    // The last map still holds entries for a and b, yet an empty batch has no state.
    EXPECT_EQ(graph_->read(batchDownloadStateProvider(QStringList())), std::nullopt);
}

TEST_F(OfflineCollectionsTest, DownloadedMeansTheStoredFileExists)
{
    // Four kinds of row: a path with a file behind it, a path with none, an empty path and no path
    // at all. The id "unknown" used below has no row.
    storeRow("file", existingFile("f1"));
    storeRow("gone", cacheDir().filePath("missing"));
    storeRow("empty", QString());
    storeRow("none", std::nullopt);
    scriptedQueue();
    // An empty batch is not downloaded, and one missing file is enough to turn the whole batch
    // false. A repeated id does no harm.
    const struct {
        QStringList ids;
        bool downloaded;
    } cases[] = {
        {{"file"}, true},          {{"gone"}, false},        {{"empty"}, false},
        {{"none"}, false},         {{"unknown"}, false},     {{}, false},
        {{"file", "gone"}, false}, {{"file", "file"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ids.join(",").toStdString());
        EXPECT_EQ(runTask(graph_->readFuture(isBatchDownloadedProvider(c.ids))), c.downloaded);
        // For a single id the batch answer and the per-track answer have to agree.
        if (c.ids.size() == 1) {
            EXPECT_EQ(runTask(graph_->readFuture(isTrackDownloadedProvider(c.ids[0]))),
                      c.downloaded);
        }
    }
}

TEST_F(OfflineCollectionsTest, MarksLoadAsSetsAndArePublishedThenStored)
{
    // Stored before the notifiers are first read, so they load it. The second a2 is dropped and
    // first-seen order is kept, which gives a2, a1.
    prefs_->setValue("offline_albums", QStringList{"a2", "a1", "a2"});
    scriptedQueue();
    auto albums = graph_->readNotifier(offlineAlbumsProvider);
    auto playlists = graph_->readNotifier(offlinePlaylistsProvider);
    EXPECT_EQ(albums->state(), (QStringList{"a2", "a1"}));
    EXPECT_EQ(playlists->state(), QStringList());

    runTask(playlists->addPlaylist("p1"));
    runTask(playlists->addPlaylist("p2"));
    // Adding p1 again neither repeats it nor moves it behind p2.
    runTask(playlists->addPlaylist("p1"));
    runTask(albums->removeAlbum("a2"));
    runTask(albums->removeAlbum("absent"));

    EXPECT_EQ(graph_->read(offlinePlaylistsProvider), (QStringList{"p1", "p2"}));
    EXPECT_EQ(graph_->read(offlineAlbumsProvider), QStringList{"a1"});
    // A separate settings object on the same file name checks what was written under each key,
    // independent of the notifiers' state.
    QSettings reread(prefs_->fileName(), QSettings::IniFormat);
    EXPECT_EQ(reread.value("offline_playlists").toStringList(), (QStringList{"p1", "p2"}));
    EXPECT_EQ(reread.value("offline_albums").toStringList(), QStringList{"a1"});
}
