/*
 * Drives the player's view models, the shortcut handler and the text helpers as the interface
 * would, and checks what reaches the audio engine, the handler, the scripted backend and the snack
 * bars. Tests that need a running player build their own PlayerViewsRig, start a queue with
 * rig.play and create view models on the rig's container, so both sides share the same providers.
 * Many effects arrive only after the event loop has run, hence the waitUntil calls between an
 * action and its check. Where nothing may happen, a test turns the event loop a few times first,
 * so that a late effect would still be seen.
 */
#include "app/keyboard_shortcuts.h"
#include "app/shortcut_handler.h"
#include "core/router/app_router_provider.h"
#include "core/utils/duration_format.h"
#include "features/auth/auth_providers.h"
#include "features/lyrics/presentation/lyrics_view_model.h"
#include "features/player/presentation/player_view_model.h"
#include "features/player/presentation/queue_view_model.h"
#include "features/player/presentation/track_options_view_model.h"
#include "features/playlists/playlists_providers.h"
#include "features/playlists/presentation/add_to_playlist_view_model.h"
#include "support/player_views_rig.h"
#include "support/snack_bar_recorder.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvo;
using namespace orvo::testing;
using namespace std::chrono_literals;

namespace {

// Ids in the order in which the handler will play them, which differs from the order of queuing
// once shuffle is on. It is a snapshot of the stream's present value, so call it again after a
// change.
QStringList effectiveIds(OrvoAudioHandler &handler)
{
    QStringList ids;
    for (const MediaItem &item : handler.effectiveQueueStream().value())
        ids.append(item.id);
    return ids;
}

// The snack bars of the test's own actions: a request that an earlier test
// left running may still fail meanwhile and raise the offline snack bar.
QStringList ownMessages(const SnackBarRecorder &snackBars)
{
    // Works on a copy, so the recorder keeps the offline message for tests that look for it
    // through messages().
    QStringList messages = snackBars.messages();
    messages.removeAll(QStringLiteral("Pas de connexion internet."));
    return messages;
}

// An empty string stands for no current item, so a comparison with a real id simply fails instead
// of reading an empty value.
QString currentId(OrvoAudioHandler &handler)
{
    const auto &item = handler.mediaItem().value();
    return item ? item->id : QString();
}

} // namespace

TEST(DurationText, MinutesUnpaddedHoursWithPaddedParts)
{
    // Part seconds are cut, not rounded: 59900 ms is 0:59. Hours appear only from 3600000 ms on,
    // and then the minutes get two digits: 3729000 ms is 1 h, 2 min and 9 s, so 1:02:09. Negative
    // times read as 0:00.
    const struct {
        qint64 ms;
        const char *text;
    } cases[] = {
        {65000, "1:05"},   {3600000, "1:00:00"}, {59900, "0:59"}, {7000, "0:07"},
        {760000, "12:40"}, {3729000, "1:02:09"}, {0, "0:00"},     {-5000, "0:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DurationExtensions::formatted(std::chrono::milliseconds(c.ms)), c.text) << c.ms;
}

TEST(TrackItem, QmlReadsItsFieldsAndHandsTheWholeTrackBack)
{
    // One track has its optional fields filled and the other has none, so both the values and
    // their absence make the trip through QML.
    Track full = PlayerViewsRig::track("t1");
    full.artistId = "a1";
    full.albumId = "al1";
    full.albumTitle = "Album";
    full.coverUrl = "http://c/1.jpg";
    full.genres = {"rock", "pop"};
    const Track bare = PlayerViewsRig::track("t2");

    QQmlEngine engine;
    // Joining the fields gives one text to compare. A field without a value leaves nothing between
    // its bars, which is why the bare track shows three bars in a row after its artist.
    QJSValue read = engine.evaluate("(t => [t.id, t.title, t.artistName, t.albumTitle, t.coverUrl, "
                                    "t.durationMs, t.durationText].join('|'))");
    // Returns its argument untouched, so the comparison below covers the crossing into JavaScript
    // and back. It takes in fields that the joined text leaves out, such as the genres and the
    // artist's id.
    QJSValue identity = engine.evaluate("(t => t)");
    const struct {
        Track track;
        QString seen;
    } cases[] = {
        {full, "t1|Title t1|Artist t1|Album|http://c/1.jpg|240000|4:00"},
        {bare, "t2|Title t2|Artist t2|||240000|4:00"},
    };
    for (const auto &c : cases) {
        const QJSValue item = engine.toScriptValue(TrackItem(c.track));
        EXPECT_EQ(read.call({item}).toString(), c.seen);
        EXPECT_EQ(engine.fromScriptValue<TrackItem>(identity.call({item})).track(), c.track);
    }
}

TEST(PlayerViewModel, NothingCurrentThenTheTrackThatPlays)
{
    // The view model is created before anything plays, so the later checks also prove that it
    // follows the player and doesn't just read it once.
    PlayerViewsRig rig;
    PlayerViewModel player(rig.container());
    EXPECT_FALSE(player.hasTrack());

    rig.play({"a", "b"});
    ASSERT_TRUE(player.hasTrack());
    EXPECT_EQ(player.title(), "Title a");
    EXPECT_EQ(player.artistName(), "Artist a");
    EXPECT_EQ(player.durationText(), "4:00");
    EXPECT_TRUE(player.playing());

    // Clearing the queue keeps the last track shown.
    runTask(rig.container().read(playerServiceProvider)->clearQueue());
    EXPECT_TRUE(player.hasTrack());
    EXPECT_EQ(player.title(), "Title a");
}

TEST(PlayerViewModel, VolumeIconAndMuteRestoresFullVolume)
{
    // The icon changes at 0.5: 0.49 still gives volume_down, 0.5 gives volume_up, and only 0.0
    // gives volume_off. Mute sets any audible volume to 0.0, and from 0.0 it goes to 1.0, since
    // the volume before muting is not brought back.
    const struct {
        double volume;
        const char *icon;
        double afterMute;
    } cases[] = {
        {0.0, "volume_off", 1.0}, {0.3, "volume_down", 0.0}, {0.49, "volume_down", 0.0},
        {0.5, "volume_up", 0.0},  {1.0, "volume_up", 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.volume);
        // A new rig for each row keeps the volume stored by one row out of the next.
        PlayerViewsRig rig;
        PlayerViewModel player(rig.container());
        player.setVolume(c.volume);
        // The mute button decides by the present volume, so the new value has to arrive before
        // toggleMute is called.
        ASSERT_TRUE(waitUntil([&] { return player.volume() == c.volume; }));
        EXPECT_EQ(player.volumeIcon(), c.icon);

        player.toggleMute();
        ASSERT_TRUE(waitUntil([&] { return player.volume() == c.afterMute; }));
        // The result of the mute is stored as well, under the preference key that is read here.
        EXPECT_DOUBLE_EQ(rig.preferences->value("player_volume").toDouble(), c.afterMute);
    }
}

TEST(PlayerViewModel, VolumeSliderValuesAreClamped)
{
    PlayerViewsRig rig;
    PlayerViewModel player(rig.container());
    // Each value lies outside the range on one side: 1.7 ends at 1.0 and -0.2 at 0.0. The upper
    // end is awaited first, so that the second wait can only be met by a real change.
    player.setVolume(1.7);
    ASSERT_TRUE(waitUntil([&] { return player.volume() == 1.0; }));
    player.setVolume(-0.2);
    ASSERT_TRUE(waitUntil([&] { return player.volume() == 0.0; }));
}

TEST(PlayerViewModel, RepeatCyclesAndTheEngineFollowsEachStep)
{
    PlayerViewsRig rig;
    PlayerViewModel player(rig.container());
    EXPECT_EQ(player.repeatMode(), "off");
    // Each step pairs the mode that the view model reports with the command that the engine must
    // receive. The third step returns to off, which closes the cycle.
    const QStringList expected[] = {
        {"all", "setLoopMode all"}, {"one", "setLoopMode one"}, {"off", "setLoopMode off"}};
    for (const QStringList &step : expected) {
        // Forgets the commands of earlier steps, so that a match below must come from this press.
        rig.engine->clearCommands();
        player.cycleRepeat();
        // Read without waiting: the mode changes within the call, while the engine's command may
        // follow later.
        EXPECT_EQ(player.repeatMode(), step[0]);
        ASSERT_TRUE(waitUntil([&] { return rig.engine->commands().contains(step[1]); }))
            << step[1].toStdString();
    }
}

TEST(PlayerViewModel, ShuffleButtonSetsTheProviderAndTheHandler)
{
    PlayerViewsRig rig;
    rig.play({"a", "b", "c"});
    PlayerViewModel player(rig.container());
    player.toggleShuffle();
    // The button's own state flips at once; the handler catches up afterwards and is therefore
    // awaited.
    EXPECT_TRUE(player.shuffle());
    ASSERT_TRUE(waitUntil([&] { return rig.handler->shuffleEnabled(); }));
    player.toggleShuffle();
    EXPECT_FALSE(player.shuffle());
    ASSERT_TRUE(waitUntil([&] { return !rig.handler->shuffleEnabled(); }));
}

TEST(PlayerViewModel, SeekingByFractionOfTheDuration)
{
    PlayerViewsRig rig;
    PlayerViewModel player(rig.container());
    // Without a track there is no duration: nothing happens.
    player.seekToFraction(0.5);
    // Gives a queued seek the chance to reach the engine, without which the check below could pass
    // too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(rig.engine->commands().join(',').contains("seek"));

    rig.play({"a"});
    ASSERT_EQ(player.durationMs(), 240000);
    // The engine is given microseconds. 0.75 of 240000 ms is 180000 ms, so 180000000. Fractions
    // are held between 0 and 1, so 1.4 seeks to the end and -1.0 to the start. The target is
    // rounded to whole milliseconds: 0.1234567 of the duration is 29629.6 ms, which becomes 29630
    // ms.
    const struct {
        double fraction;
        const char *command;
    } cases[] = {
        {0.75, "seek 180000000"},
        {1.4, "seek 240000000"},
        {-1.0, "seek 0"},
        {0.1234567, "seek 29630000"},
    };
    for (const auto &c : cases) {
        // Without this an earlier row's seek would stay in the list and could be taken for this
        // one's.
        rig.engine->clearCommands();
        player.seekToFraction(c.fraction);
        EXPECT_TRUE(waitUntil([&] { return rig.engine->commands().contains(c.command); }))
            << c.fraction << " " << rig.engine->commands().join(',').toStdString();
    }
}

TEST(PlayerViewModel, PositionTextChangesOncePerSecond)
{
    PlayerViewsRig rig;
    rig.play({"a"});
    PlayerViewModel player(rig.container());
    // The spies are attached after the track has started, so they count only the position changes
    // made below.
    QSignalSpy positions(&player, &PlayerViewModel::positionChanged);
    QSignalSpy texts(&player, &PlayerViewModel::positionTextChanged);
    for (const auto position : {1000ms, 1200ms, 1400ms, 1400ms, 2100ms}) {
        rig.engine->setPosition(position);
        const qint64 expected = position.count();
        // Waiting after every step keeps two positions from merging into one signal, which would
        // spoil the counts below.
        ASSERT_TRUE(waitUntil([&] { return player.positionMs() == expected; }));
    }
    EXPECT_EQ(player.positionText(), "0:02");
    EXPECT_EQ(texts.count(), 2);     // 0:01, 0:02
    EXPECT_EQ(positions.count(), 4); // the repeated 1.4 s changes nothing
    // Progress is the unrounded share of the duration, here 2100 ms of 240000 ms, although the
    // text shows whole seconds.
    EXPECT_DOUBLE_EQ(player.progress(), 2100.0 / 240000.0);
}

namespace {

// A backend with the liked-tracks playlist "L" and the playlist "M" (Mix).
void serveLikes(PlayerViewsRig &rig, QStringList &liked, int additionStatus)
{
    rig.backend.route(
        "GET", "/api/playlists",
        ScriptedResponse::json(200, QJsonArray{QJsonObject{{"id", "L"}, {"name", "Titres likés"}},
                                               QJsonObject{{"id", "M"}, {"name", "Mix"}}}));
    // Builds the reply from the caller's list at the time of each request, so a reading after a
    // like or an unlike shows the new contents.
    rig.backend.route("GET", "/api/playlists/L/tracks", [&liked](const RecordedRequest &) {
        QJsonArray records;
        for (const QString &id : std::as_const(liked))
            records.append(PlayerViewsRig::trackRecord(id));
        return ScriptedResponse::json(200, records);
    });
    rig.backend.route("POST", "/api/playlists/L/tracks",
                      [&liked, additionStatus](const RecordedRequest &request) {
                          // A status from 300 up refuses the track and leaves the list as it was.
                          // With 201 the id from the request's track_id is added before the reply
                          // goes out.
                          if (additionStatus >= 300)
                              return ScriptedResponse::json(additionStatus, QJsonObject{});
                          liked.append(request.json().toObject().value("track_id").toString());
                          return ScriptedResponse::json(additionStatus, QJsonObject{});
                      });
    // Only track "a" has a route for removal, so a test that unlikes must do it while "a" is
    // current.
    rig.backend.route("DELETE", "/api/playlists/L/tracks/a", [&liked](const RecordedRequest &) {
        liked.removeAll("a");
        return ScriptedResponse::json(200, QJsonObject{});
    });
}

} // namespace

TEST(PlayerViewModel, LikeConfirmsOnlyWhatTheBackendAccepted)
{
    PlayerViewsRig rig;
    QStringList liked;
    serveLikes(rig, liked, 201);
    SnackBarRecorder snackBars;
    rig.play({"a"});
    PlayerViewModel player(rig.container());
    // The list starts empty, so the state settles on NotLiked once it has been read. Toggling
    // waits for that, as the direction of the toggle depends on the known state.
    ASSERT_TRUE(waitUntil([&] { return player.likeState() == PlayerViewModel::NotLiked; }));

    player.toggleLike();
    ASSERT_TRUE(waitUntil([&] { return player.likeState() == PlayerViewModel::Liked; }));
    // The state and the message are awaited separately, so the test doesn't depend on which of
    // them comes first.
    ASSERT_TRUE(waitUntil([&] { return !ownMessages(snackBars).isEmpty(); }));
    EXPECT_EQ(ownMessages(snackBars), QStringList{"Added to Titres likés"});
    EXPECT_EQ(snackBars.snackBars().last().durationMs, 2000);
    // Looks at the backend's own list: the like was really sent, not just shown.
    EXPECT_EQ(liked, QStringList{"a"});

    player.toggleLike();
    ASSERT_TRUE(waitUntil([&] { return player.likeState() == PlayerViewModel::NotLiked; }));
    // The recorder still holds the first message, so the confirmation of the removal is the second
    // one.
    ASSERT_TRUE(waitUntil([&] { return ownMessages(snackBars).size() == 2; }));
    EXPECT_EQ(ownMessages(snackBars).last(), "Removed from Titres likés");
}

TEST(PlayerViewModel, ARefusedLikeShowsNoConfirmation)
{
    PlayerViewsRig rig;
    QStringList liked;
    serveLikes(rig, liked, 500);
    SnackBarRecorder snackBars;
    rig.play({"a"});
    PlayerViewModel player(rig.container());
    // Begins from a known NotLiked, so the same state at the end means that the refused like left
    // no trace.
    ASSERT_TRUE(waitUntil([&] { return player.likeState() == PlayerViewModel::NotLiked; }));

    player.toggleLike();
    // The client's own error snack bar is the only one.
    ASSERT_TRUE(waitUntil([&] { return !ownMessages(snackBars).isEmpty(); }));
    // Makes sure that the refusal comes from the backend: the request did go out, and exactly
    // once.
    ASSERT_TRUE(
        waitUntil([&] { return rig.backend.count("POST", "/api/playlists/L/tracks") == 1; }));
    // A wrong confirmation could come after the error message, so a few more turns of the event
    // loop let it show up.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    for (const QString &message : snackBars.messages())
        EXPECT_FALSE(message.startsWith("Added to")) << message.toStdString();
    EXPECT_EQ(player.likeState(), PlayerViewModel::NotLiked);
}

TEST(TrackOptions, PlayNextPutsTheTrackRightAfterTheCurrentOne)
{
    // Both rows queue "n" behind the current track in playing order. In the shuffled row "a"
    // stands second in [b, a, c, d], so "n" becomes the third entry there.
    const struct {
        const char *name;
        bool shuffle;
        QString current;
        QStringList expected;
    } cases[] = {
        {"in order", false, "b", {"a", "b", "n", "c", "d"}},
        // With the test's shuffle the order from "b" is [b, a, c, d].
        {"shuffled", true, "a", {"b", "a", "n", "c", "d"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlayerViewsRig rig;
        SnackBarRecorder snackBars;
        rig.play({"a", "b", "c", "d"});
        // Makes "b" current. The shuffled row needs this too, because its order is built from the
        // track that is current when shuffle is switched on.
        runTask(rig.handler->skipToQueueItem(1));
        if (c.shuffle) {
            PlayerViewModel player(rig.container());
            player.toggleShuffle();
            ASSERT_TRUE(waitUntil([&] { return rig.handler->shuffleEnabled(); }));
            // The index counts in the queue's original order: 0 picks "a", although "b" comes
            // first in the shuffled order. The handler must already be shuffled, hence the wait
            // above.
            runTask(rig.handler->skipToQueueItem(0));
        }
        ASSERT_EQ(currentId(*rig.handler), c.current);

        TrackOptionsViewModel options(rig.container());
        options.setTrack(TrackItem(PlayerViewsRig::track("n")));
        options.playNext();
        ASSERT_TRUE(waitUntil([&] { return !ownMessages(snackBars).isEmpty(); }));
        EXPECT_EQ(ownMessages(snackBars), QStringList{"Playing next: Title n"});
        EXPECT_EQ(effectiveIds(*rig.handler), c.expected);
        // Queuing must not interrupt the track that is playing.
        EXPECT_EQ(currentId(*rig.handler), c.current);

        // Skipping proves that playback follows the list compared above and that the new entry can
        // really be reached.
        runTask(rig.container().read(playerServiceProvider)->skipToNext());
        EXPECT_EQ(currentId(*rig.handler), "n");
    }
}

TEST(TrackOptions, PlayNextWithoutAStreamAddressQueuesNothingAndSaysNothing)
{
    PlayerViewsRig rig;
    SnackBarRecorder snackBars;
    rig.play({"a", "b"});
    // Takes away the stream address of "n" alone, so the queue started above keeps playing.
    rig.source->missing = {"n"};
    TrackOptionsViewModel options(rig.container());
    options.setTrack(TrackItem(PlayerViewsRig::track("n")));
    options.playNext();
    // There is no event to wait for when nothing should happen, so the loop is turned a fixed
    // number of times before the checks.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(effectiveIds(*rig.handler), (QStringList{"a", "b"}));
    EXPECT_TRUE(ownMessages(snackBars).isEmpty());
}

TEST(TrackOptions, ArtistAndAlbumEntriesOpenPagesOnlyWithIds)
{
    PlayerViewsRig rig;
    // Pages other than sign-in need an account.
    ASSERT_TRUE(waitUntil([&] { return rig.container().read(authStateProvider); }));
    auto router = rig.container().read(appRouterProvider);
    TrackOptionsViewModel options(rig.container());

    // A track with neither an artist id nor an album id: both entries must leave the router where
    // it is.
    Track bare = PlayerViewsRig::track("t");
    options.setTrack(TrackItem(bare));
    EXPECT_FALSE(options.hasAlbum());
    // Remembered rather than written out, so the check doesn't depend on the page the router
    // starts on.
    const QString before = router->location();
    options.viewArtist();
    options.viewAlbum();
    EXPECT_EQ(router->location(), before);

    Track full = bare;
    full.artistId = "ar1";
    full.albumId = "al1";
    full.albumTitle = "Album";
    // Replaces the track on the same view model, so hasAlbum and the two entries must follow the
    // new one and not keep what the bare track gave them.
    options.setTrack(TrackItem(full));
    EXPECT_TRUE(options.hasAlbum());
    options.viewArtist();
    EXPECT_EQ(router->location(), "/artist/ar1");
    options.viewAlbum();
    EXPECT_EQ(router->location(), "/album/al1");
}

TEST(KeyboardShortcuts, EachKeyReachesItsService)
{
    PlayerViewsRig rig;
    QStringList liked;
    serveLikes(rig, liked, 201);
    rig.play({"a", "b", "c"});
    PlayerViewModel player(rig.container());
    ShortcutHandler shortcuts(rig.container());
    QSignalSpy closes(&shortcuts, &ShortcutHandler::closeRequested);
    QSignalSpy searches(&shortcuts, &ShortcutHandler::searchRequested);
    // The result tells whether the handler took the key. False leaves it to whichever control has
    // the focus.
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return shortcuts.handleKey(key, int(modifiers));
    };

    EXPECT_TRUE(press(Qt::Key_Space));
    // The two presses of Space are the same toggle, so the first must have taken effect before the
    // second is sent.
    EXPECT_TRUE(waitUntil([&] { return !player.playing(); }));
    EXPECT_TRUE(press(Qt::Key_Space));
    EXPECT_TRUE(waitUntil([&] { return player.playing(); }));

    EXPECT_TRUE(press(Qt::Key_Right, Qt::ControlModifier));
    // Going to "b" and back leaves "a" current again, which the like further down relies on.
    EXPECT_TRUE(waitUntil([&] { return currentId(*rig.handler) == "b"; }));
    EXPECT_TRUE(press(Qt::Key_Left, Qt::ControlModifier));
    EXPECT_TRUE(waitUntil([&] { return currentId(*rig.handler) == "a"; }));

    // Sets a known start, since a step is 0.05 from the present volume: 0.5 goes up to 0.55.
    player.setVolume(0.5);
    ASSERT_TRUE(waitUntil([&] { return player.volume() == 0.5; }));
    EXPECT_TRUE(press(Qt::Key_Up, Qt::ControlModifier));
    EXPECT_TRUE(waitUntil([&] { return player.volume() == 0.55; }));
    EXPECT_TRUE(press(Qt::Key_Down, Qt::ControlModifier));
    // Two presses without a wait between them must both count: 0.55 less twice 0.05 is 0.45.
    EXPECT_TRUE(press(Qt::Key_Down, Qt::ControlModifier));
    EXPECT_TRUE(waitUntil([&] { return player.volume() == 0.45; }));
    EXPECT_TRUE(press(Qt::Key_M));
    EXPECT_TRUE(waitUntil([&] { return player.volume() == 0.0; }));
    EXPECT_TRUE(press(Qt::Key_M));
    EXPECT_TRUE(waitUntil([&] { return player.volume() == 1.0; }));
    // The volume is already full after the second M, so a further step up is still taken as a
    // shortcut but changes nothing.
    EXPECT_TRUE(press(Qt::Key_Up, Qt::ControlModifier));
    QCoreApplication::processEvents();
    EXPECT_EQ(player.volume(), 1.0);

    // The like shortcut needs the state to be known first, just as the button does.
    ASSERT_TRUE(waitUntil([&] { return player.likeState() == PlayerViewModel::NotLiked; }));
    EXPECT_TRUE(press(Qt::Key_L, Qt::ControlModifier));
    // Waits on the backend's list, which is filled only when the request arrives.
    EXPECT_TRUE(waitUntil([&] { return liked == QStringList{"a"}; }));

    EXPECT_TRUE(press(Qt::Key_Escape));
    // Closing and searching are only signalled, for the window to act on. The signal comes within
    // the call, so no wait is needed.
    EXPECT_EQ(closes.count(), 1);
    EXPECT_TRUE(press(Qt::Key_F, Qt::ControlModifier));
    EXPECT_EQ(searches.count(), 1);

    // Other keys and other modifiers are left to the controls.
    EXPECT_FALSE(press(Qt::Key_Space, Qt::ControlModifier));
    EXPECT_FALSE(press(Qt::Key_Right));
    EXPECT_FALSE(press(Qt::Key_L));
    EXPECT_FALSE(press(Qt::Key_M, Qt::ShiftModifier));
}

TEST(KeyboardShortcuts, TheTableNamesEveryAction)
{
    QStringList keys;
    for (const KeyboardShortcut &shortcut : keyboardShortcuts()) {
        keys.append(shortcut.keys);
        EXPECT_FALSE(shortcut.description.isEmpty());
        // Looks each entry up by its own key and modifiers. Two entries with the same combination
        // but different actions would fail here, as the lookup can return only one of them.
        EXPECT_EQ(shortcutActionFor(shortcut.key, shortcut.modifiers), shortcut.action);
    }
    // The order counts as well: it is the order in which the table lists the shortcuts.
    EXPECT_EQ(keys, (QStringList{"Space", "Ctrl+Right", "Ctrl+Left", "Ctrl+Up", "Ctrl+Down", "M",
                                 "Ctrl+L", "Escape", "Ctrl+F"}));
    // The keypad's arrows work as the others do.
    EXPECT_EQ(shortcutActionFor(Qt::Key_Up, Qt::ControlModifier | Qt::KeypadModifier),
              ShortcutAction::volumeUp);
}

TEST(QueueViewModel, RowsFollowThePlayingOrderAndActOnTheirItem)
{
    PlayerViewsRig rig;
    QueueViewModel queue(rig.container());
    // Attached while the model is still empty, so it watches the rows arrive, change and go. Fatal
    // ends the run at the first broken rule of the item model.
    QAbstractItemModelTester tester(&queue, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // "a" is queued twice on purpose: the checks on highlighting and on removal both depend on a
    // repeated id.
    rig.play({"a", "b", "a", "c"});
    ASSERT_EQ(queue.pageState().status, PageState::Ready);
    ASSERT_EQ(queue.count(), 4);
    // Reads through the model's roles, as a QML delegate would, and not through the handler.
    const auto rowId = [&](int row) {
        return queue.data(queue.index(row), QueueViewModel::TrackRole).value<TrackItem>().id();
    };
    const auto rowPlaying = [&](int row) {
        return queue.data(queue.index(row), QueueViewModel::IsPlayingRole).toBool();
    };
    EXPECT_EQ(rowId(2), "a");
    EXPECT_TRUE(rowPlaying(0));
    EXPECT_FALSE(rowPlaying(1));
    // Both copies of the playing track are highlighted.
    EXPECT_TRUE(rowPlaying(2));

    // Playing a row moves the highlight with it: "b" occurs once, so neither copy of "a" stays
    // marked.
    queue.playAt(1);
    ASSERT_TRUE(waitUntil([&] { return currentId(*rig.handler) == "b"; }));
    EXPECT_TRUE(rowPlaying(1));
    EXPECT_FALSE(rowPlaying(0));

    // A track queued twice: the close button removes its first occurrence.
    queue.removeAt(2);
    ASSERT_TRUE(waitUntil([&] { return queue.count() == 3; }));
    // Row 2 was the second "a" of [a, b, a, c], yet the first one goes: the result is [b, a, c]
    // and not [a, b, c].
    EXPECT_EQ(effectiveIds(*rig.handler), (QStringList{"b", "a", "c"}));

    queue.clearQueue();
    ASSERT_TRUE(waitUntil([&] { return queue.count() == 0; }));
    // An empty queue is a normal state of the page, neither loading nor an error.
    EXPECT_EQ(queue.pageState().status, PageState::Ready);
}

TEST(LyricsViewModel, EveryStateOfTheLyrics)
{
    // Instrumental tracks have no status of their own and come as plain text. A synced line
    // without words is shown as three dots, so the list keeps one entry for each timed line and
    // indexes still match.
    const struct {
        const char *name;
        LyricsModel lyrics;
        LyricsViewModel::Status status;
        QString plain;
        QStringList lines;
    } cases[] = {
        {"none", LyricsModel::notFound(), LyricsViewModel::NotFound, {}, {}},
        {"failed lookup", LyricsModel::error("offline"), LyricsViewModel::Error, {}, {}},
        {"plain",
         LyricsModel::plain("Line one\nLine two"),
         LyricsViewModel::Plain,
         "Line one\nLine two",
         {}},
        {"instrumental", LyricsModel::instrumental(), LyricsViewModel::Plain, "Instrumental", {}},
        {"synced",
         LyricsModel::synced({{1000ms, "First"}, {2000ms, ""}, {3000ms, "Third"}}),
         LyricsViewModel::Synced,
         {},
         {"First", "• • •", "Third"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlayerViewsRig rig;
        rig.lyrics = c.lyrics;
        // Holds the lookup back until fire() is called. Without the gate the lyrics could arrive
        // before the Loading state is checked.
        rig.lyricsGate = std::make_shared<AsyncEvent>();
        rig.play({"a"});
        LyricsViewModel view(rig.container());
        EXPECT_EQ(view.status(), LyricsViewModel::Loading);
        rig.lyricsGate->fire();
        ASSERT_TRUE(waitUntil([&] { return view.status() != LyricsViewModel::Loading; }));
        EXPECT_EQ(view.status(), c.status);
        // Both forms are compared in every row, so plain lyrics must leave the lines empty and
        // synced ones the text.
        EXPECT_EQ(view.plainText(), c.plain);
        EXPECT_EQ(view.lines(), c.lines);
    }
}

TEST(LyricsViewModel, ScrollsOncePerNewActiveLineAndBackAfterASeek)
{
    PlayerViewsRig rig;
    rig.lyrics = LyricsModel::synced({{1000ms, "One"}, {2000ms, "Two"}, {3000ms, "Three"}});
    rig.play({"a"});
    LyricsViewModel view(rig.container());
    // Attached before the lyrics are ready and before the position moves, so that no scroll
    // request is missed.
    QSignalSpy scrolls(&view, &LyricsViewModel::scrollRequested);
    ASSERT_TRUE(waitUntil([&] { return view.status() == LyricsViewModel::Synced; }));
    // No line is active before the first timestamp, here 1000 ms.
    EXPECT_EQ(view.activeIndex(), -1);

    // Sets the engine's position and waits for the line that belongs to it: the last one whose
    // time has been reached. 2500 ms lies between "Two" and "Three", so the index is 1.
    const auto moveTo = [&](std::chrono::milliseconds position, int index) {
        rig.engine->setPosition(position);
        return waitUntil([&] { return view.activeIndex() == index; });
    };
    ASSERT_TRUE(moveTo(1100ms, 0));
    ASSERT_TRUE(moveTo(1500ms, 0));
    ASSERT_TRUE(moveTo(2500ms, 1));
    ASSERT_TRUE(moveTo(1200ms, 0));

    QList<int> indices;
    for (const auto &arguments : scrolls)
        indices.append(arguments.at(0).toInt());
    EXPECT_EQ(indices, (QList<int>{0, 1, 0}));
}

TEST(AddToPlaylist, ListsThePlaylistsAndAddsWithAConfirmation)
{
    PlayerViewsRig rig;
    // The two playlists answer differently: "M" accepts a track with 201 and "L" refuses it with
    // 409. One sheet can thus show both outcomes.
    rig.backend.route(
        "GET", "/api/playlists",
        ScriptedResponse::json(
            200, QJsonArray{QJsonObject{{"id", "L"}, {"name", "Titres likés"}, {"track_count", 1}},
                            QJsonObject{{"id", "M"}, {"name", "Mix"}, {"track_count", 0}}}));
    rig.backend.route("POST", "/api/playlists/M/tracks",
                      ScriptedResponse::json(201, QJsonObject{}));
    rig.backend.route(
        "POST", "/api/playlists/L/tracks",
        ScriptedResponse::json(409, QJsonObject{{"error", "Track already in playlist"}}));
    SnackBarRecorder snackBars;
    AddToPlaylistViewModel sheet(rig.container());
    sheet.setTrack(TrackItem(PlayerViewsRig::track("t1")));
    QSignalSpy added(&sheet, &AddToPlaylistViewModel::added);
    ASSERT_TRUE(waitUntil([&] { return sheet.pageState().status == PageState::Ready; }));
    ASSERT_EQ(sheet.playlists().size(), 2);
    const QVariantMap liked = sheet.playlists().at(0).toMap();
    EXPECT_EQ(liked.value("name").toString(), "Titres likés");
    // The subtitle is made from track_count, and the plural stays even for a single track.
    EXPECT_EQ(liked.value("subtitle").toString(), "1 tracks");
    EXPECT_EQ(sheet.playlists().at(1).toMap().value("subtitle").toString(), "0 tracks");

    // A duplicate is refused by the backend: its reason shows, the sheet stays.
    sheet.addTo("L", "Titres likés");
    ASSERT_TRUE(waitUntil([&] { return !ownMessages(snackBars).isEmpty(); }));
    // The message carries the HTTP status; the error text in the reply's body does not appear in
    // it.
    EXPECT_EQ(ownMessages(snackBars), QStringList{"Error: Request failed (HTTP 409)."});
    EXPECT_TRUE(snackBars.snackBars().last().error);
    EXPECT_EQ(added.count(), 0);

    snackBars.clear();
    // Counted before the addition, so that only a reading made after it can satisfy the last
    // check.
    const int listReads = rig.backend.count("GET", "/api/playlists");
    sheet.addTo("M", "Mix");
    // The added signal marks success; it stayed at zero for the refused track above.
    ASSERT_TRUE(waitUntil([&] { return added.count() == 1; }));
    EXPECT_EQ(ownMessages(snackBars), QStringList{"Added to Mix"});
    EXPECT_EQ(rig.backend.count("POST", "/api/playlists/M/tracks"), 1);
    // The playlists are read again.
    EXPECT_TRUE(waitUntil([&] { return rig.backend.count("GET", "/api/playlists") > listReads; }));
}

TEST(AddToPlaylist, NoPlaylistsAndAnUnreachableBackend)
{
    PlayerViewsRig rig;
    SnackBarRecorder snackBars;
    AddToPlaylistViewModel sheet(rig.container());
    sheet.setTrack(TrackItem(PlayerViewsRig::track("t1")));
    // The list must have loaded before the backend is stopped, so that the failure below belongs
    // to the addition and not to the first reading.
    ASSERT_TRUE(waitUntil([&] { return sheet.pageState().status == PageState::Ready; }));
    EXPECT_TRUE(sheet.playlists().isEmpty());

    QSignalSpy added(&sheet, &AddToPlaylistViewModel::added);
    rig.backend.stop();
    sheet.addTo("M", "Mix");
    // The client tells the listener; nothing is confirmed.
    ASSERT_TRUE(
        waitUntil([&] { return snackBars.messages().contains("Pas de connexion internet."); }));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    // With the offline message filtered out, anything left would be a confirmation or a second
    // error.
    EXPECT_TRUE(ownMessages(snackBars).isEmpty());
    EXPECT_EQ(added.count(), 0);
}
