/*
 * Drives the view model behind a download button through its Hidden, Download, Progress and Done
 * modes, against a local HTTP server whose answers each test scripts. The view model and the
 * playlist marks share the fixture's graph, so a test acts through the view model and then checks
 * mark, mode and disk separately. A mark and the files are kept apart: a marked playlist with a
 * missing file is still at Download. Downloads end asynchronously, so the tests wait for a mode
 * before they look at files or messages.
 */
#include "download_fixture.h"

#include "features/downloads/downloads_providers.h"
#include "features/downloads/presentation/download_button_view_model.h"
#include "support/snack_bar_recorder.h"

#include <QCoreApplication>
#include <QTest>

using namespace orvo;
using namespace orvo::testing;
using Answer = StreamingHttpServer::Answer;

namespace {

class DownloadButtonTest : public DownloadFixture {
protected:
    // Each call builds a new view model over the same graph, which is how the tests open a page
    // again.
    std::unique_ptr<DownloadButtonViewModel> button(const QList<Track> &tracks)
    {
        auto vm = std::make_unique<DownloadButtonViewModel>(graph());
        vm->setEntityType("playlist");
        vm->setEntityId("p1");
        vm->setTracks(QVariant::fromValue(tracks));
        return vm;
    }
    // Looks up the id that button() gives; it says nothing about whether the files exist.
    bool marked() { return graph().read(offlinePlaylistsProvider).contains("p1"); }

    SnackBarRecorder snackBars_;
};

} // namespace

TEST_F(DownloadButtonTest, NoTracksNoButton)
{
    EXPECT_EQ(button({})->mode(), DownloadButtonViewModel::Hidden);
}

TEST_F(DownloadButtonTest, DownloadShowsProgressThenDoneAndRemoveTakesTheFilesAway)
{
    // Held answers keep both downloads unfinished until release(), so Progress can be checked
    // without a race.
    server_.respond = [](const auto &) { return Answer{.size = 4096, .hold = true}; };
    const auto vm = button({track("a"), track("b")});
    EXPECT_EQ(vm->mode(), DownloadButtonViewModel::Download);

    vm->download();
    EXPECT_TRUE(marked());
    EXPECT_EQ(vm->mode(), DownloadButtonViewModel::Progress);
    vm->download(); // pressing the ring does nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.held() == 2; }, 10000));
    server_.release();

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return vm->mode() == DownloadButtonViewModel::Done; }, 10000));
    EXPECT_DOUBLE_EQ(vm->progress(), 1.0);
    EXPECT_EQ(filesOnDisk().size(), 2);

    vm->remove();
    EXPECT_FALSE(marked());
    EXPECT_EQ(vm->mode(), DownloadButtonViewModel::Download);
    // The mark and the mode change at once, but the files and their rows go later and have to be
    // waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return filesOnDisk().isEmpty(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !storedPath("b"); }, 10000));
    EXPECT_TRUE(snackBars_.messages().isEmpty());
}

TEST_F(DownloadButtonTest, FailedDownloadsAreToldOnceAndNeverShowDone)
{
    server_.respond = [](const auto &) { return Answer{.status = 500}; };
    const auto vm = button({track("a"), track("b"), track("c")});

    vm->download();
    // A failed batch does not reach Done, so leaving Progress is the sign that it has ended.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return vm->mode() != DownloadButtonViewModel::Progress; }, 10000));

    // Marked, but the files are missing: offered again, not shown as done.
    EXPECT_TRUE(marked());
    EXPECT_EQ(vm->mode(), DownloadButtonViewModel::Download);
    // Three refused tracks give one message, not three.
    EXPECT_EQ(snackBars_.messages(), QStringList{"Échec du téléchargement : Erreur réseau"});
}

TEST_F(DownloadButtonTest, AMarkedCollectionWithAllItsFilesShowsDone)
{
    // Rows and files are put in place by hand, so Done comes from the stored state and the mark,
    // without a download.
    storeRow("a", existingFile("fa"));
    storeRow("b", existingFile("fb"));
    runTask(graph().readNotifier(offlinePlaylistsProvider)->addPlaylist("p1"));
    const auto vm = button({track("a"), track("b")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return vm->mode() == DownloadButtonViewModel::Done; }, 10000));

    // A file deleted by hand: the button offers the download again.
    QFile::remove(cacheDir().filePath("fb"));
    // The tracks come in the other order: {"b", "a"} is not equal to {"a", "b"}, so the provider
    // below is read with an argument unlike the first button's track order.
    const auto again = button({track("b"), track("a")});
    EXPECT_FALSE(runTask(graph().readFuture(isBatchDownloadedProvider(QStringList{"b", "a"}))));
    EXPECT_EQ(again->mode(), DownloadButtonViewModel::Download);
}

TEST_F(DownloadButtonTest, AFailureIsToldOnceForTheWholeCollectionAndNotAgainOnReopening)
{
    // Seven tracks, the first one refused: three slices, one failed state.
    server_.respond = [](const StreamingHttpServer::Request &request) {
        // The id in the query picks the answer, so the failure hits t1 in whatever order the
        // requests arrive.
        return request.query.queryItemValue("id") == "t1" ? Answer{.status = 500}
                                                          : Answer{.size = 64};
    };
    QList<Track> tracks;
    for (int i = 1; i <= 7; ++i)
        tracks.append(track("t" + QString::number(i)));
    auto vm = button(tracks);

    vm->download();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return vm->mode() != DownloadButtonViewModel::Progress; }, 10000));
    // Seven requests for seven tracks: the failure of t1 neither stopped the other six nor was
    // tried again.
    EXPECT_EQ(server_.requests().size(), 7);
    EXPECT_EQ(snackBars_.messages(), QStringList{"Échec du téléchargement : Erreur réseau"});

    // The page opened again, and a property given again.
    vm = button(tracks);
    vm->setEntityType("album");
    vm->setEntityType("playlist");
    // Lets queued work run first, so that a repeated message would be counted below.
    QCoreApplication::processEvents();
    EXPECT_EQ(snackBars_.messages().size(), 1);
}

TEST_F(DownloadButtonTest, AMarkedCollectionWithAFailingTrackCanBeRemoved)
{
    server_.respond = [](const StreamingHttpServer::Request &request) {
        return request.query.queryItemValue("id") == "a" ? Answer{.status = 500}
                                                         : Answer{.size = 64};
    };
    const auto vm = button({track("a"), track("b")});
    EXPECT_FALSE(vm->removable());

    vm->download();
    EXPECT_FALSE(vm->removable()) << "not while the downloads run";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return vm->mode() != DownloadButtonViewModel::Progress; }, 10000));
    EXPECT_EQ(vm->mode(), DownloadButtonViewModel::Download);
    // With one of two files there the mode is Download, yet the mark remains and the collection
    // can be removed.
    EXPECT_TRUE(vm->removable());
    ASSERT_EQ(filesOnDisk().size(), 1);

    vm->remove();
    EXPECT_FALSE(marked());
    EXPECT_FALSE(vm->removable());
    // The file removed last ends the removal, before this fixture goes.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return filesOnDisk().isEmpty() && !downloads().contains("b"); }, 10000));
}
