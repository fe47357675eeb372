/*
 * Runs the handler against a fake engine and a recording taskbar, then checks what it publishes,
 * which commands reach the engine in which order, and what the log and the snack bar say. Each
 * test builds a fresh rig, acts through the handler, a button press or a change forced on the
 * engine, and reads the effect on the other side. Calls run to their end inside runTask, while
 * position ticks come from timers and need waitUntil. Where the setup already sends commands,
 * clearCommands comes before the act whose commands are compared.
 */
#include "audio_handler_rig.h"

#include "core/utils/snack_bar_helper.h"
#include "support/log_capture.h"
#include "support/snack_bar_recorder.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using orvo::AudioProcessingState;
using orvo::AudioServiceRepeatMode;
using orvo::LogCapture;
using orvo::MediaAction;
using orvo::MediaControl;
using orvo::MediaItem;
using orvo::PlaybackState;
using orvo::ProcessingState;
using orvo::runTask;
using orvo::waitUntil;
using orvo::testing::AudioHandlerRig;

namespace {

// What describe() gives while the engine is not playing: one "icon|label" entry per button, in the
// order press() counts them, so press(1) is the middle one.
const QStringList buttonsWithPlay{"assets/icons/prev.ico|Précédent",
                                  "assets/icons/play.ico|Lecture", "assets/icons/next.ico|Suivant"};
// Differs from the list above only in the middle entry, since one button serves for both play and
// pause.
const QStringList buttonsWithPause{"assets/icons/prev.ico|Précédent",
                                   "assets/icons/pause.ico|Pause", "assets/icons/next.ico|Suivant"};

} // namespace

// Nothing is queued or played here: the state and the buttons checked come from the constructor
// alone.
TEST(AudioHandlerState, ConstructionPublishesAStateAndThePlayButton)
{
    // The capture has to exist before the rig, because the expected line is logged while the
    // handler is being constructed.
    LogCapture log;
    AudioHandlerRig rig;
    EXPECT_TRUE(log.lines().contains("[AudioHandler] _init starting..."));
    const PlaybackState &state = rig.handler->playbackState().value();
    EXPECT_EQ(state.controls,
              (QList<MediaControl>{MediaControl::skipToPrevious(), MediaControl::play(),
                                   MediaControl::stop(), MediaControl::skipToNext()}));
    EXPECT_EQ(state.systemActions, (QList<MediaAction>{MediaAction::seek, MediaAction::seekForward,
                                                       MediaAction::seekBackward}));
    // These are positions in the controls list above: 0 is previous, 1 is play, 3 is next. Stop,
    // at 2, is left out of the compact view, so reordering the controls means changing these too.
    EXPECT_EQ(state.compactActionIndices, (QList<int>{0, 1, 3}));
    EXPECT_EQ(state.processingState, AudioProcessingState::idle);
    EXPECT_FALSE(state.playing);
    // With an empty queue there is no current item, which the state shows as -1.
    EXPECT_EQ(state.queueIndex, -1);
    EXPECT_EQ(rig.taskbar->describe(), buttonsWithPlay);
}

// Position and processing state are changed on the engine, not through the handler, so the
// published values can only have come from the engine's events.
TEST(AudioHandlerState, EngineEventsBecomeThePublishedState)
{
    AudioHandlerRig rig;
    rig.queue(2);
    runTask(rig.handler->skipToQueueItem(1));
    runTask(rig.handler->play());
    rig.engine->setPosition(42s);
    rig.engine->setProcessingState(ProcessingState::buffering);

    const PlaybackState &state = rig.handler->playbackState().value();
    // Same list as after construction, but with pause in the place of play; the compact indices
    // therefore fit both.
    EXPECT_EQ(state.controls,
              (QList<MediaControl>{MediaControl::skipToPrevious(), MediaControl::pause(),
                                   MediaControl::stop(), MediaControl::skipToNext()}));
    EXPECT_EQ(state.processingState, AudioProcessingState::buffering);
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(state.updatePosition, 42s);
    EXPECT_EQ(state.queueIndex, 1);
}

// The wish is published first and the engine asked second, so a listener sees the button react
// without waiting for the engine. The subscriber notes the engine's commands at the moment of that
// first publish.
TEST(AudioHandlerState, PlayAndPausePublishBeforeTheEngineAnswers)
{
    struct Case {
        const char *name;
        bool play;
        // The opposite of what the case asks for, so that the call really changes something.
        bool enginePlayingBefore;
    };
    const Case cases[] = {{"play", true, false}, {"pause", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AudioHandlerRig rig;
        rig.queue(1);
        runTask(rig.handler->skipToQueueItem(0));
        rig.engine->setPlaying(c.enginePlayingBefore);
        rig.engine->clearCommands();
        QList<bool> published;
        QStringList commandsAtFirstPublish;
        // Subscribing delivers the current state at once, as entry 0. A list of size 1 therefore
        // marks the first state published by the call itself, and the commands copied then show
        // whether the engine had already been asked.
        auto subscription = rig.handler->playbackState().subscribe([&](const PlaybackState &state) {
            if (published.size() == 1)
                commandsAtFirstPublish = rig.engine->commands();
            published.append(state.playing);
        });
        const auto controlsBefore = rig.handler->playbackState().value().controls;

        runTask(c.play ? rig.handler->play() : rig.handler->pause());

        // Guards at(1) below; later states may follow when the engine answers, hence no exact
        // count.
        ASSERT_GE(published.size(), 2);
        EXPECT_EQ(published.at(1), c.play);
        EXPECT_TRUE(commandsAtFirstPublish.isEmpty()); // published before the engine was asked
        EXPECT_EQ(rig.engine->commands(), QStringList{c.play ? "play" : "pause"});
        EXPECT_EQ(rig.handler->playRequested(), c.play);
        EXPECT_EQ(rig.handler->playbackState().value().playing, c.play);
        // A copy: only the playing field changed.
        EXPECT_EQ(rig.handler->playbackState().value().controls, controlsBefore);
        // The taskbar follows the engine's own flag.
        EXPECT_EQ(rig.taskbar->describe(), c.play ? buttonsWithPause : buttonsWithPlay);
    }
}

// The taskbar is set again only when the engine's playing flag changes, not on each position or
// processing event.
TEST(AudioHandlerTaskbar, ButtonsFollowTheEnginePlayingFlagOnly)
{
    AudioHandlerRig rig;
    rig.queue(3);
    runTask(rig.handler->skipToQueueItem(1));
    const auto setsBefore = rig.taskbar->sets().size();
    rig.engine->setPosition(5s);
    rig.engine->setProcessingState(ProcessingState::ready);
    EXPECT_EQ(rig.taskbar->sets().size(), setsBefore); // no rebuild on other events

    // The same index plays on the first press and pauses on the second. The results are read
    // without waiting, so with the fake engine the action has to be complete when press() returns.
    rig.taskbar->press(1); // "Lecture"
    EXPECT_TRUE(rig.handler->playRequested());
    EXPECT_EQ(rig.taskbar->describe(), buttonsWithPause);
    rig.taskbar->press(1); // "Pause"
    EXPECT_FALSE(rig.handler->playRequested());
    EXPECT_EQ(rig.taskbar->describe(), buttonsWithPlay);

    rig.taskbar->press(2);
    EXPECT_EQ(rig.handler->currentIndex(), 2);
    // Takes the position back to the start of the item before previous is pressed, which then
    // steps from 2 to 1.
    rig.engine->setPosition(0s);
    rig.taskbar->press(0);
    EXPECT_EQ(rig.handler->currentIndex(), 1);
}

// A button press has no caller who could receive an error, so the handler has to catch it and
// write it to the log; an exception leaving press() would fail this test.
TEST(AudioHandlerTaskbar, AFailingButtonActionIsLoggedNotThrown)
{
    LogCapture log;
    AudioHandlerRig rig;
    rig.queue(1);
    runTask(rig.handler->skipToQueueItem(0));
    rig.engine->failCommand("play", "device lost");
    rig.taskbar->press(1);
    EXPECT_EQ(log.linesStartingWith("[AudioHandler] play ERROR: "),
              QStringList{"[AudioHandler] play ERROR: device lost"});
}

// A source that does not open leaves the handler on that item: it reports the reason, goes on to
// command play and does not skip.
TEST(AudioHandlerLoad, SourceFailureIsShownAndPlayIsStillCommanded)
{
    LogCapture log;
    orvo::testing::SnackBarRecorder messenger;
    AudioHandlerRig rig;
    rig.queue(2);
    runTask(rig.handler->skipToQueueItem(1));
    // Play has to be wanted before the skip, as the skip is expected to end with "play".
    runTask(rig.handler->play());
    rig.engine->clearCommands();
    // The engine's message carries an address with a token. The expected reason ends right after
    // "token=", so the value is cut while the rest stays readable.
    rig.engine->failCommand("setAudioSource",
                            "cannot open http://h/stream/0?quality=high&token=SECRET");

    runTask(rig.handler->skipToQueueItem(0));

    const QString reason = "cannot open http://h/stream/0?quality=high&token=";
    EXPECT_EQ(log.linesStartingWith("[AudioHandler] setAudioSource ERROR: "),
              QStringList{"[AudioHandler] setAudioSource ERROR: " + reason});
    EXPECT_EQ(messenger.messages(), QStringList{"Erreur de lecture: " + reason});
    // The old item is paused before the new source is opened, and play comes last even though
    // opening failed.
    EXPECT_EQ(rig.engine->commands(),
              (QStringList{"pause", "setAudioSource " + AudioHandlerRig::url("0"), "play"}));
    EXPECT_EQ(rig.handler->currentIndex(), 0);
    EXPECT_EQ(rig.currentItemId(), "0");
    // Searches all captured lines, not just the error line compared above.
    EXPECT_FALSE(log.lines().join('\n').contains("SECRET"));
}

// Losing the output drops the wish to play but keeps the item, so the next play() has to open the
// source again instead of merely resuming.
TEST(AudioHandlerLoad, NoAudioOutputIsSaidOnceAndThePlayButtonTriesAgain)
{
    LogCapture log;
    orvo::testing::SnackBarRecorder messenger;
    AudioHandlerRig rig;
    rig.queue(2);
    runTask(rig.handler->skipToQueueItem(0));
    runTask(rig.handler->play());

    rig.engine->failOutput();

    EXPECT_FALSE(rig.handler->playbackState().value().playing);
    EXPECT_FALSE(rig.handler->playRequested());
    EXPECT_EQ(messenger.messages(), QStringList{"No audio output device"});
    EXPECT_EQ(log.linesStartingWith("[AudioHandler] No audio output device").size(), 1);
    // Nothing skipped: the item stays current.
    EXPECT_EQ(rig.currentItemId(), "0");
    EXPECT_EQ(rig.handler->currentIndex(), 0);

    // One press plays: the item is opened again, and with it the device.
    rig.engine->clearCommands();
    runTask(rig.handler->play());
    EXPECT_EQ(rig.engine->commands(),
              (QStringList{"pause", "setAudioSource " + AudioHandlerRig::url("0"), "play"}));
    EXPECT_TRUE(rig.engine->playing());
    // Messages are counted from the start of the test, so 1 means that the retry added none.
    EXPECT_EQ(messenger.messages().size(), 1);
}

// An item that fails outside setAudioSource is logged under _playCurrentIndex, brings no snack bar
// message, and hands over to the next one: index 0 fails and 1 becomes current.
TEST(AudioHandlerLoad, OtherFailuresAreLoggedAndSkipToTheNextItem)
{
    LogCapture log;
    orvo::testing::SnackBarRecorder messenger;
    AudioHandlerRig rig;
    auto broken = AudioHandlerRig::item("bad");
    // The bracket opened for the host is never closed, so this does not parse as a URL.
    broken.extras["url"] = QStringLiteral("http://[::1/stream?token=SECRET");
    runTask(rig.handler->addQueueItems({broken, AudioHandlerRig::item("1")}));
    runTask(rig.handler->play());

    runTask(rig.handler->skipToQueueItem(0));

    const auto lines = log.linesStartingWith("[AudioHandler] _playCurrentIndex ERROR: ");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines.first().contains("SECRET"));
    EXPECT_TRUE(messenger.messages().isEmpty());
    EXPECT_EQ(rig.handler->currentIndex(), 1);
    EXPECT_EQ(rig.currentItemId(), "1");
}

// Repeat all would wrap from index 2 back to 0, so failures need a limit of their own. With three
// items the handler tries 0, 1 and 2, then stops.
TEST(AudioHandlerLoad, EveryItemFailingStopsAfterOnePassInsteadOfSkippingForEver)
{
    LogCapture log;
    AudioHandlerRig rig;
    rig.queue(3);
    runTask(rig.handler->setRepeatMode(AudioServiceRepeatMode::all));
    runTask(rig.handler->skipToQueueItem(0));
    runTask(rig.handler->play());
    // Pause is the first command of a load, so each attempt fails there and no setAudioSource
    // shows up in the list below.
    rig.engine->failCommand("pause", "engine gone");
    rig.engine->clearCommands();

    runTask(rig.handler->skipToQueueItem(0));

    EXPECT_EQ(log.linesStartingWith("[AudioHandler] _playCurrentIndex ERROR: ").size(), 3);
    // One "pause" for each item tried, then a single "stop" that ends the pass.
    EXPECT_EQ(rig.engine->commands(), (QStringList{"pause", "pause", "pause", "stop"}));
    // Giving up is not the listener's pause.
    EXPECT_TRUE(rig.handler->playRequested());
}

// The item becomes current and is shown, but without a url in its extras there is nothing to hand
// to the engine.
TEST(AudioHandlerLoad, ItemWithoutAddressIsPublishedButNotLoaded)
{
    AudioHandlerRig rig;
    auto silent = AudioHandlerRig::item("silent");
    silent.extras.clear();
    runTask(rig.handler->addQueueItem(silent));
    EXPECT_EQ(rig.currentItemId(), "silent");
    EXPECT_TRUE(rig.engine->commands().isEmpty());
}

// The source's tag is filled from the item's own fields, with the artwork address as text.
TEST(AudioHandlerLoad, TagsDescribeTheItem)
{
    AudioHandlerRig rig;
    auto item = AudioHandlerRig::item("a");
    item.album = QStringLiteral("Album");
    item.artUri = QUrl(QStringLiteral("https://img.example/a.jpg"));
    runTask(rig.handler->addQueueItems({item, AudioHandlerRig::item("b")}));
    runTask(rig.handler->skipToQueueItem(0));
    EXPECT_EQ(rig.engine->source().tag,
              (QMap<QString, QString>{{"title", "Title a"},
                                      {"artist", "Artist"},
                                      {"album", "Album"},
                                      {"artUri", "https://img.example/a.jpg"}}));
    runTask(rig.handler->skipToQueueItem(1));
    // The second item has no album or artwork. The comparison holds for an empty entry as well as
    // for an absent one, as value() then gives an empty string.
    EXPECT_EQ(rig.engine->source().tag.value("album"), "");
    EXPECT_EQ(rig.engine->source().tag.value("artUri"), "");
}

// While the engine reports zero after a seek, the position is the seek target plus the time passed
// on the rig's clock.
TEST(AudioHandlerPosition, EstimateCountsFromTheSeekTargetWhileTheEngineReportsZero)
{
    AudioHandlerRig rig;
    rig.queue(1);
    runTask(rig.handler->skipToQueueItem(0));
    rig.engine->setPlaying(true);
    runTask(rig.handler->seek(90s));
    // The engine is commanded in microseconds: 90 s is 90000000.
    EXPECT_EQ(rig.engine->commands().last(), "seek 90000000");
    rig.engine->setPosition(0us); // a stream that reports no position yet

    auto positions = rig.handler->positionStream();
    QList<std::chrono::microseconds> seen;
    auto subscription = positions->subscribe([&](std::chrono::microseconds p) { seen.append(p); });
    ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
    // The rig's clock has not moved since the seek, so the estimate is exactly the target.
    EXPECT_EQ(seen.last(), 90s);

    // Moves the clock by hand: 90 s plus 1.5 s gives the 91.5 s expected below.
    rig.now += 1500ms;
    // The last value seen is still the old one, so the test waits for a tick that comes after the
    // clock moved.
    const auto count = seen.size();
    ASSERT_TRUE(waitUntil([&] { return seen.size() > count; }));
    EXPECT_EQ(seen.last(), 91500ms);

    // Once the engine reports a position, that is the position.
    rig.engine->setPosition(95s);
    const auto reported = seen.size();
    ASSERT_TRUE(waitUntil([&] { return seen.size() > reported; }));
    EXPECT_EQ(seen.last(), 95s);
}

// The clock counts only while playing. After the restart five seconds pass on it, and an estimate
// that ignored the pause would give 5 s instead of 0.
TEST(AudioHandlerPosition, EstimateStandsStillWhilePaused)
{
    AudioHandlerRig rig;
    rig.queue(1);
    runTask(rig.handler->skipToQueueItem(0));
    rig.engine->setPlaying(true);
    rig.engine->setPosition(2s);
    runTask(rig.handler->pause());
    runTask(rig.handler->skipToPrevious()); // restarts: seeks to zero while paused
    rig.engine->setPosition(0s);            // the engine's report of the seek
    rig.now += 5s;

    auto positions = rig.handler->positionStream();
    std::optional<std::chrono::microseconds> seen;
    auto subscription = positions->subscribe([&](std::chrono::microseconds p) { seen = p; });
    ASSERT_TRUE(waitUntil([&] { return seen.has_value(); }));
    EXPECT_EQ(*seen, 0s);
}

// Ticking must not depend on another subscriber's stream, so one is dropped while the other is
// watched.
TEST(AudioHandlerPosition, EachSubscriberHasItsOwnTimer)
{
    AudioHandlerRig rig;
    auto first = rig.handler->positionStream();
    auto second = rig.handler->positionStream();
    int firstTicks = 0;
    int secondTicks = 0;
    auto a = first->subscribe([&](auto) { ++firstTicks; });
    auto b = second->subscribe([&](auto) { ++secondTicks; });
    ASSERT_TRUE(waitUntil([&] { return firstTicks > 0 && secondTicks > 0; }));
    first.reset();
    // Counted after the first stream is gone, so the increase waited for can only come from a
    // later tick of the second.
    const int before = secondTicks;
    ASSERT_TRUE(waitUntil([&] { return secondTicks > before; }));
}

TEST(AudioHandlerVolume, VolumeReachesTheEngineAndComesBack)
{
    AudioHandlerRig rig;
    std::optional<double> seen;
    auto subscription = rig.handler->volumeStream().subscribe([&](double v) { seen = v; });
    // Subscribing delivers the current volume at once, here the full 1.0, before anything is set.
    EXPECT_EQ(seen, 1.0);
    runTask(rig.handler->setVolume(0.35));
    EXPECT_EQ(rig.engine->commands(), QStringList{"setVolume 0.35"});
    // The new value arrives through the stream, not as a result of setVolume.
    EXPECT_EQ(seen, 0.35);
}

// A direct call passes the engine's error on, and runTask rethrows it, unlike a taskbar press,
// which logs it. Nothing is queued here, yet the seek still reaches the engine.
TEST(AudioHandlerTransport, EngineErrorsReachTheCaller)
{
    AudioHandlerRig rig;
    rig.engine->failCommand("seek", "not seekable");
    EXPECT_THROW(runTask(rig.handler->seek(1s)), orvo::AudioEngineError);
}
