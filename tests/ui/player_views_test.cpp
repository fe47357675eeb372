/*
 * Loads single QML views, or for the last two tests the whole program, and checks what they show
 * and which commands a click or key sends on. A PlayerViewsRig supplies the player state and
 * ViewHost wraps a snippet of QML in a window; wherever both are used the rig is declared first,
 * so the view is destroyed before the state it reads. Tests set lyrics, tracks and position on the
 * rig, act through ViewHost's window, and poll with waitUntil, since sheets, fades and player
 * changes take effect over later event loop turns. Lookups by object name return visible items
 * only, which lets "not found" stand for hidden or closed.
 */
#include "app/orvo_ui.h"
#include "features/tracks/presentation/track_item.h"
#include "support/player_views_rig.h"
#include "support/snack_bar_recorder.h"
#include "ui/accessibility_tree.h"
#include "ui/ui_harness.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvo;
using namespace orvo::testing;
using namespace std::chrono_literals;

namespace {

// One view of the program in an offscreen window over the rig's graph.
class ViewHost {
public:
    // `context` names values the item reads that QML cannot build itself.
    ViewHost(const QByteArray &item, int width, int height, const QVariantMap &context = {})
    {
        // Has to come before loadData, which resolves the Orvo import and the context values while
        // it builds the view.
        prepareOrvoUi(engine);
        for (auto it = context.begin(); it != context.end(); ++it)
            engine.rootContext()->setContextProperty(it.key(), it.value());
        // Turns each QML warning, such as a failed binding, into a test failure. Connected before
        // loading so that warnings from the load itself count too.
        QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings)
                ADD_FAILURE() << warning.toString().toStdString();
        });
        // The snippet becomes the body of the Window, so it may hold several declarations or
        // handlers as well as one item. Sizes are window pixels: 420 and 380 give "width: 420;
        // height: 380".
        engine.loadData("import QtQuick\nimport Orvo\nWindow { visible: true; color: \"black\"; "
                        "width: " +
                        QByteArray::number(width) + "; height: " + QByteArray::number(height) +
                        "\n" + item + "\n}");
        // A snippet that fails to parse leaves no root object, so the cast gives null. It throws
        // because a fatal gtest assertion cannot be used in a constructor, and the tests would go
        // on to use a null window.
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (!window)
            throw std::runtime_error("the view did not load");
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QQuickItem *find(const QString &name)
    {
        // The walk does not stop at a match, so among several visible items of one name the last
        // in child order wins. Hidden items are passed over but their children are still visited.
        QQuickItem *found = nullptr;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == name && item->isVisible())
                found = item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        // Starts one level above the content item if it has a parent, so that items placed beside
        // the content are found as well.
        walk(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                 : window->contentItem());
        return found;
    }
    bool waitFor(const QString &name)
    {
        // Looks the item up afresh on every pass, since it may be created only while waiting.
        return waitUntil([&] { return find(name) != nullptr; });
    }
    void clickAt(QQuickItem *item, qreal fractionX)
    {
        // A fatal failure here returns from this helper only; the calling test goes on without the
        // click.
        ASSERT_NE(item, nullptr);
        // The fraction runs from 0 at the left edge to 1 at the right, at half the height: 0.75 on
        // a strip 400 wide is x = 300.
        const QPointF point =
            item->mapToScene(QPointF(item->width() * fractionX, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, point.toPoint());
    }

    // The engine owns the root window, so the pointer below is valid only as long as this member.
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

} // namespace

TEST(MiniPlayerView, ShownOnlyWithATrackAndSeeksWhereClicked)
{
    PlayerViewsRig rig;
    ViewHost host("MiniPlayer { objectName: \"mini\"; width: parent.width; y: 100 }", 900, 200);
    // Looked up through the object tree because the bar starts hidden, and find would return null
    // for it.
    QQuickItem *mini = host.engine.rootObjects().first()->findChild<QQuickItem *>("mini");
    ASSERT_NE(mini, nullptr);
    EXPECT_FALSE(mini->isVisible());
    // Hidden alone is not enough: the bar must also ask for no height, or a layout could leave an
    // empty strip for it.
    EXPECT_EQ(mini->implicitHeight(), 0);

    rig.play({"a"});
    ASSERT_TRUE(waitUntil([&] { return mini->isVisible(); }));
    EXPECT_EQ(mini->implicitHeight(), 64);
    ASSERT_TRUE(host.waitFor("miniPlayerTitle"));
    EXPECT_EQ(host.find("miniPlayerTitle")->property("text").toString(), "Title a");

    // A 4:00 track: three quarters of the strip is 3:00.
    rig.engine->clearCommands();
    // Set up before the click on the strip, so that it would also catch that click being passed on
    // to the bar behind it.
    QSignalSpy opens(mini, SIGNAL(openRequested()));
    host.clickAt(host.find("miniProgressBar"), 0.75);
    // The position is in microseconds: 0.75 of 240 s is 180 s, hence 180000000. The list was
    // cleared just before, so the command must come from this click.
    ASSERT_TRUE(waitUntil([&] { return rig.engine->commands().contains("seek 180000000"); }))
        << rig.engine->commands().join(',').toStdString();
    EXPECT_EQ(opens.count(), 0);

    // Elsewhere on the bar the now playing screen is asked for.
    host.clickAt(host.find("miniPlayerTitle"), 0.1);
    EXPECT_EQ(opens.count(), 1);
}

TEST(MiniPlayerView, ButtonsShowTheirState)
{
    PlayerViewsRig rig;
    ViewHost host("MiniPlayer { width: parent.width; y: 100 }", 900, 200);
    rig.play({"a"});
    ASSERT_TRUE(host.waitFor("miniRepeatButton"));
    QQuickItem *repeat = host.find("miniRepeatButton");
    QQuickItem *play = host.find("miniPlayPauseButton");
    QQuickItem *volume = host.find("miniVolumeButton");
    EXPECT_EQ(play->property("iconName").toString(), "pause");
    EXPECT_EQ(volume->property("iconName").toString(), "volume_up");

    // One icon for each click in turn. The first and the third look the same by name, so this pins
    // the cycle of icons, not which repeat mode is active.
    const char *icons[] = {"repeat", "repeat_one", "repeat"};
    for (const char *icon : icons) {
        host.clickAt(repeat, 0.5);
        EXPECT_EQ(repeat->property("iconName").toString(), icon);
    }
    host.clickAt(volume, 0.5);
    // The volume and play icons are waited for, while the repeat icon above has to be right as
    // soon as the click returns.
    ASSERT_TRUE(waitUntil([&] { return volume->property("iconName").toString() == "volume_off"; }));
    host.clickAt(play, 0.5);
    ASSERT_TRUE(waitUntil([&] { return play->property("iconName").toString() == "play_arrow"; }));
}

TEST(NowPlayingView, CompactLayoutUnder400PixelsHigh)
{
    // One height on each side of the limit: at 380 the page must scroll, at 600 it must fit.
    const struct {
        int height;
        bool scrolls;
    } cases[] = {{380, true}, {600, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        PlayerViewsRig rig;
        rig.play({"a"});
        ViewHost host("NowPlayingScreen { anchors.fill: parent }", 420, c.height);
        ASSERT_TRUE(host.waitFor("nowPlayingPage"));
        QQuickItem *page = host.find("nowPlayingPage");
        // Both the scrolling switch and the content height are checked, since a page could be
        // scrollable with nothing beyond its edge, or cut off its content without scrolling.
        EXPECT_EQ(page->property("interactive").toBool(), c.scrolls);
        const qreal contentHeight = page->property("contentHeight").toReal();
        if (c.scrolls)
            EXPECT_GT(contentHeight, page->height());
        else
            EXPECT_EQ(contentHeight, page->height());
    }
}

TEST(NowPlayingView, LyricsButtonSwitchesToTheLyricsAndBack)
{
    PlayerViewsRig rig;
    // The second line has no text, yet the test waits for its row below: an empty line still takes
    // its place in the list.
    rig.lyrics = LyricsModel::synced({{0ms, "Hello"}, {5000ms, ""}});
    rig.play({"a"});
    ViewHost host("NowPlayingScreen { anchors.fill: parent }", 600, 800);
    ASSERT_TRUE(host.waitFor("lyricsButton"));
    // Taken before the first click, this shows that the lyrics are not on screen until asked for.
    EXPECT_FALSE(host.find("lyricLine0"));
    host.clickAt(host.find("lyricsButton"), 0.5);
    ASSERT_TRUE(host.waitFor("lyricLine1"));
    EXPECT_EQ(host.find("syncedLyrics") != nullptr, true);
    // Switching back releases the lyrics once the fade is over.
    host.clickAt(host.find("lyricsButton"), 0.5);
    ASSERT_TRUE(waitUntil([&] { return !host.find("lyricLine0"); }));
}

// A click leaves the focus where it was, so that Space and the other global
// keys keep their meaning; Tab still reaches every control.
TEST(NowPlayingView, ClickedControlsDoNotTakeTheFocus)
{
    PlayerViewsRig rig;
    rig.play({"a", "b"});
    ViewHost host("NowPlayingScreen { anchors.fill: parent }", 600, 800);
    ASSERT_TRUE(host.waitFor("nextButton"));
    const char *controls[] = {"repeatButton", "shuffleButton", "likeButton", "volumeSlider",
                              "seekSlider", "nextButton"};
    for (const char *name : controls) {
        SCOPED_TRACE(name);
        QQuickItem *control = host.find(name);
        ASSERT_NE(control, nullptr);
        host.clickAt(control, 0.5);
        // Gives a focus change that is queued rather than immediate the chance to show before the
        // check.
        QCoreApplication::processEvents();
        EXPECT_FALSE(control->hasActiveFocus());
        // Exactly Tab focus: a policy that also included click focus would be a different value
        // and fail, even if this one click had not moved the focus.
        EXPECT_EQ(control->property("focusPolicy").toInt(), int(Qt::TabFocus));
    }
}

TEST(NowPlayingView, FocusReturnsToTheButtonThatOpenedASheet)
{
    PlayerViewsRig rig;
    rig.play({"a", "b"});
    ViewHost host("NowPlayingScreen { anchors.fill: parent }", 600, 800);
    ASSERT_TRUE(host.waitFor("queueButton"));
    QQuickItem *queueButton = host.find("queueButton");
    // Puts the focus on the button as Tab would, so that Return opens the sheet from the keyboard
    // and there is a place for the focus to return to.
    queueButton->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(host.window, Qt::Key_Return);
    ASSERT_TRUE(host.waitFor("queueRow1"));
    // Without this the last check would prove little, since the focus might have stayed on the
    // button all along.
    EXPECT_FALSE(queueButton->hasActiveFocus());
    QTest::keyClick(host.window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !host.find("queueSheet"); }));
    EXPECT_TRUE(waitUntil([&] { return queueButton->hasActiveFocus(); }));
}

TEST(NowPlayingView, SungLineSitsAtFortyPercentAlsoWhenTheLyricsOpenAgain)
{
    PlayerViewsRig rig;
    QList<LyricLine> lines;
    for (int i = 0; i < 40; ++i)
        lines.append({std::chrono::milliseconds(i * 1000), QStringLiteral("Line %1").arg(i)});
    rig.lyrics = LyricsModel::synced(lines);
    rig.play({"a"});
    rig.engine->setPosition(20500ms);
    ViewHost host("NowPlayingScreen { anchors.fill: parent }", 600, 800);
    ASSERT_TRUE(host.waitFor("lyricsButton"));
    // Where the sung line's top sits in the lyrics view, against 40 % of the
    // room the view leaves around it.
    const auto offBy = [&host] {
        QQuickItem *view = host.find("syncedLyrics");
        QQuickItem *line = host.find("lyricLine20");
        // While the lyrics are missing or still opening, a huge distance keeps the caller waiting
        // instead of ending the test.
        if (!view || !line)
            return 1e9;
        const qreal top = line->mapToItem(view, QPointF(0, 0)).y();
        return std::abs(top - 0.4 * (view->height() - line->height()));
    };
    // The second round checks that reopening places the line again, although the position has not
    // changed in between.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        host.clickAt(host.find("lyricsButton"), 0.5);
        EXPECT_TRUE(waitUntil([&] { return offBy() < 2; })) << offBy();
        host.clickAt(host.find("lyricsButton"), 0.5);
        // Waits for the lines to be gone, so that the next round measures a fresh opening and not
        // the view that is still fading out.
        ASSERT_TRUE(waitUntil([&] { return !host.find("lyricLine0"); }));
    }
}

// A screen reader finds the sung line as the selected item of the lyrics list.
TEST(NowPlayingView, SungLineIsTheSelectedItemOfTheLyricsList)
{
    PlayerViewsRig rig;
    QList<LyricLine> lines;
    for (int i = 0; i < 10; ++i)
        lines.append({std::chrono::milliseconds(i * 1000), QStringLiteral("Line %1").arg(i)});
    rig.lyrics = LyricsModel::synced(lines);
    rig.play({"a"});
    rig.engine->setPosition(3500ms);
    ViewHost host("NowPlayingScreen { anchors.fill: parent }", 600, 800);
    ASSERT_TRUE(host.waitFor("lyricsButton"));
    host.clickAt(host.find("lyricsButton"), 0.5);
    ASSERT_TRUE(host.waitFor("lyricLine3"));

    // Collects every selected list item in the window; comparing with a list of one then also
    // rules out a second selected line.
    const auto selectedLines = [&] {
        QStringList selected;
        for (const Node &node : accessibleNodes(host.window))
            if (node.iface->role() == QAccessible::ListItem && node.iface->state().selected)
                selected.append(node.iface->text(QAccessible::Name));
        return selected;
    };
    EXPECT_TRUE(waitUntil([&] { return selectedLines() == QStringList{"Line 3"}; }))
        << selectedLines().join(", ").toStdString();
    QAccessibleInterface *list = findNode(host.window, QAccessible::List, "Lyrics");
    ASSERT_NE(list, nullptr);
    // Each of the ten lyric lines is a child of the list, so a reader can go through all of them
    // and not just the sung one.
    EXPECT_EQ(list->childCount(), 10);

    rig.engine->setPosition(6200ms);
    EXPECT_TRUE(waitUntil([&] { return selectedLines() == QStringList{"Line 6"}; }))
        << selectedLines().join(", ").toStdString();
}

TEST(QueueSheetView, RowsShowThePlayingOrderAndATapPlaysAndCloses)
{
    PlayerViewsRig rig;
    rig.play({"a", "b", "c"});
    // The sheet is created and opened through Qt.callLater, which puts it off until the window has
    // finished being built.
    ViewHost host(
        "Component { id: sheet; QueueSheet {} }\n"
        "Component.onCompleted: Qt.callLater(() => sheet.createObject(contentItem).open())",
        600, 800);
    ASSERT_TRUE(host.waitFor("queueRow2"));
    // Until the sheet has risen into place.
    ASSERT_TRUE(waitUntil([&] {
        // The row's bottom edge must be within the window's 800 pixels. A click aimed at a row
        // that is still moving could land somewhere else.
        QQuickItem *last = host.find("queueRow2");
        return last && last->mapToScene(QPointF(0, last->height())).y() <= 800;
    }));
    EXPECT_TRUE(host.find("queueRow0")->property("isPlaying").toBool());
    EXPECT_FALSE(host.find("queueRow1")->property("isPlaying").toBool());

    // Rows with a remove button have no options sheet.
    const QPointF row = host.find("queueRow2")->mapToScene(QPointF(100, 20));
    QTest::mouseClick(host.window, Qt::RightButton, {}, row.toPoint());
    QCoreApplication::processEvents();
    EXPECT_FALSE(host.find("trackOptionsSheet"));
    // The right click must not count as a tap either: the first track is still the current one.
    EXPECT_EQ(rig.handler->mediaItem().value()->id, "a");

    host.clickAt(host.find("queueRow2"), 0.3);
    // There may be no current item, so that is tested before its id is read.
    ASSERT_TRUE(waitUntil([&] {
        return rig.handler->mediaItem().value() && rig.handler->mediaItem().value()->id == "c";
    }));
    // The sheet closed.
    EXPECT_TRUE(waitUntil([&] { return !host.find("queueSheet"); }));
}

// One track tile in a window, over a rig with nothing playing yet.
class TrackTileView : public ::testing::Test {
protected:
    // The assertion in here leaves only this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void rightClickTheTile()
    {
        ASSERT_TRUE(host.waitFor("tile"));
        const QPointF point = host.find("tile")->mapToScene(QPointF(100, 20));
        QTest::mouseClick(host.window, Qt::RightButton, {}, point.toPoint());
    }

    // Members are built in this order and destroyed in reverse: the rig is there before the tile
    // loads and outlives it.
    PlayerViewsRig rig;
    // The snippet refers to the track by the name newTrack, which is given as a context value
    // because it is a C++ object that QML text cannot write out.
    ViewHost host{"TrackTile { objectName: \"tile\"; width: parent.width; isPlaying: false; "
                  "track: newTrack }",
                  600, 600,
                  {{"newTrack", QVariant::fromValue(TrackItem(PlayerViewsRig::track("n", 61000)))}}};
};

TEST_F(TrackTileView, RightClickOpensTheOptionsAndPlayNextQueuesTheTrack)
{
    SnackBarRecorder snackBars;
    rig.play({"a", "b"});
    ASSERT_NO_FATAL_FAILURE(rightClickTheTile());
    ASSERT_TRUE(host.waitFor("playNextOption"));
    // No album title: no album entry.
    EXPECT_FALSE(host.find("viewAlbumOption"));

    host.clickAt(host.find("playNextOption"), 0.5);
    ASSERT_TRUE(waitUntil([&] { return rig.handler->queue().value().size() == 3; }));
    // With a playing and b after it, the new track must come at index 1, giving a, n, b; a size of
    // 3 alone would also fit a track added at the end.
    EXPECT_EQ(rig.handler->effectiveQueueStream().value().at(1).id, "n");
    EXPECT_TRUE(waitUntil([&] { return !host.find("trackOptionsSheet"); }));
}

TEST_F(TrackTileView, TheOptionsSheetRisesToShowEveryEntry)
{
    ASSERT_NO_FATAL_FAILURE(rightClickTheTile());
    ASSERT_TRUE(host.waitFor("viewArtistOption"));
    // The last entry's bottom edge must come within the 600 pixel window, which shows that the
    // sheet is tall enough and has risen fully.
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *last = host.find("viewArtistOption");
        return last && last->mapToScene(QPointF(0, last->height())).y() <= 600;
    }));
}

// A screen reader can press an entry before the sheet has finished rising.
TEST_F(TrackTileView, AddToPlaylistPressedWhileTheSheetRisesOpensThePlaylistSheet)
{
    ASSERT_NO_FATAL_FAILURE(rightClickTheTile());
    ASSERT_TRUE(host.waitFor("addToPlaylistOption"));
    // Sends the signal directly, as no mouse position is reliable while the sheet moves. The entry
    // is pressed as soon as it exists, with the options sheet still opening.
    QMetaObject::invokeMethod(host.find("addToPlaylistOption"), "clicked");

    // The playlist sheet rises into view and stays; the options are gone.
    ASSERT_TRUE(host.waitFor("createPlaylistRow"));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *row = host.find("createPlaylistRow");
        return row && row->mapToScene(QPointF(0, row->height())).y() <= 600;
    }));
    // A fixed wait, because the point is that the sheet stays: a polled check would pass at once
    // and miss a sheet that closes a moment later.
    QTest::qWait(500);
    EXPECT_TRUE(host.find("createPlaylistRow"));
    EXPECT_FALSE(host.find("playNextOption"));
}

TEST_F(TrackTileView, EscapeClosesTheOptionsSheet)
{
    ASSERT_NO_FATAL_FAILURE(rightClickTheTile());
    ASSERT_TRUE(host.waitFor("playNextOption"));

    // The key goes to the window and not to the sheet, so the sheet must take it without having
    // been clicked first.
    QTest::keyClick(host.window, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !host.find("playNextOption"); }));
}

TEST(KeyboardShortcutsLine, TheSettingsScreenListsTheKeys)
{
    UiOptions options;
    options.initialLocation = "/settings";
    options.signedIn = true;
    UiHarness ui(options);
    EXPECT_TRUE(ui.waitForText("Keyboard shortcuts"));
    EXPECT_TRUE(ui.waitForText("Ctrl+L  Like the current track"));
}

TEST(NowPlayingShell, TheMiniPlayerCoverGrowsIntoTheNowPlayingCoverAndBack)
{
    UiOptions options;
    options.initialLocation = "/settings";
    options.signedIn = true;
    UiHarness ui(options);
    MediaItem item;
    item.id = "a";
    item.title = "Title a";
    item.extras = {{"url", "http://127.0.0.1:9/stream/a"}};
    runTask(ui.container().read(audioHandlerProvider)->addQueueItem(item));
    QQuickItem *title = ui.waitFor("miniPlayerTitle");
    ASSERT_NE(title, nullptr);
    // Once the bar has made room for the mini player.
    ASSERT_TRUE(waitUntil([&] {
        // The title's top must be above the navigation bar's, or the click below could hit a place
        // the mini player has not reached yet.
        return title->mapToScene(QPointF(0, 0)).y() <
               ui.find("navigationBar")->mapToScene(QPointF(0, 0)).y();
    }));
    ui.click(title);
    ASSERT_TRUE(waitUntil([&] { return ui.find("nowPlayingPage") != nullptr; }));

    // The pointer is used again after the lookup no longer finds the item, so the flying cover has
    // to be hidden after its flight and not destroyed.
    QQuickItem *flight = ui.waitFor("coverFlight");
    ASSERT_NE(flight, nullptr);
    // The screen's own cover is hidden while the flying one stands in for it.
    EXPECT_FALSE(ui.find("album_art"));
    ASSERT_TRUE(waitUntil([&] { return !ui.find("coverFlight"); }));
    QQuickItem *cover = ui.waitFor("album_art");
    ASSERT_NE(cover, nullptr);
    // Measured once the flight is over: the flying cover must have stopped where the real one
    // appears, within one pixel in width and position, or the picture would jump at the handover.
    const QPointF landed = flight->mapToScene(QPointF(0, 0));
    const QPointF coverAt = cover->mapToScene(QPointF(0, 0));
    EXPECT_NEAR(flight->width(), cover->width(), 1);
    EXPECT_NEAR(landed.x(), coverAt.x(), 1);
    EXPECT_NEAR(landed.y(), coverAt.y(), 1);

    // Closing flies it back down to the mini player's cover.
    QTest::keyClick(ui.window, Qt::Key_Escape);
    // The way back has to use a flight too; without this check, the wait below would pass at once
    // if none had started.
    ASSERT_TRUE(ui.waitFor("coverFlight"));
    ASSERT_TRUE(waitUntil([&] { return !ui.find("coverFlight"); }));
    // Reads the same item as on the way up, now shrunk to the small cover's width of 42.
    EXPECT_NEAR(flight->width(), 42, 1);
}
