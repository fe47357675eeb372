/*
 * Tests the player's desktop media controls over a private D-Bus session bus, with one connection
 * publishing the player and another acting as the desktop. Calls and property writes from the
 * desktop pass through MprisMediaControls and the session to the rig's handler and fake engine;
 * the answer comes back as properties and as PropertiesChanged and Seeked signals. State is
 * published with a delay, so the tests poll for it, and they call settle() before checking that
 * nothing happened. The last test runs without a bus and checks that the player carries on.
 */
#include "core/platform/mpris_media_controls.h"
#include "features/player/presentation/system_media_session.h"
#include "support/log_capture.h"
#include "support/player_views_rig.h"
#include "support/private_session_bus.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvo;
using namespace orvo::testing;
using namespace std::chrono_literals;

namespace {

const QString service = QString::fromLatin1(MprisMediaControls::kServiceName);
const QString path = QString::fromLatin1(MprisMediaControls::kObjectPath);
// The interface names are written out instead of being taken from the implementation, so a wrong
// name there makes the tests fail.
const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// The player published on a private bus over the fake engine, and a second
// connection standing for the desktop.
class SystemMediaSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a bus daemon the fixture's tests are skipped, not failed.
        if (!bus.available())
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
        QDBusConnection playerBus = bus.connect(QStringLiteral("player"));
        // The session gets its controls from a factory, which lets the test hand in a connection
        // to the private bus. Raising the window is only counted.
        session = std::make_unique<SystemMediaSession>(
            rig.container(), [this] { ++raised; }, [] {},
            [playerBus](MediaControlsActions actions) {
                return std::make_unique<MprisMediaControls>(std::move(actions), playerBus);
            });
        desktop = bus.connect(QStringLiteral("desktop"));
        // Subscribes before a test does anything, so no early signal is missed. The result is
        // asserted because a failed subscription would let the checks for silence pass.
        ASSERT_TRUE(desktop.connect(service, path, propertiesInterface,
                                    QStringLiteral("PropertiesChanged"), &changes,
                                    SLOT(record(QDBusMessage))));
        ASSERT_TRUE(desktop.connect(service, path, playerInterface, QStringLiteral("Seeked"),
                                    &seeks, SLOT(record(QDBusMessage))));
    }

    QDBusMessage call(const QString &method, const QVariantList &arguments = {},
                      const QString &interface = QStringLiteral("org.mpris.MediaPlayer2.Player"))
    {
        return PrivateSessionBus::call(desktop, service, path, interface, method, arguments);
    }
    // An error reply gives an invalid QVariant, so a property that can't be read shows up as a
    // mismatch and not as a crash.
    QVariant property(const QString &name, const QString &interface = playerInterface)
    {
        const QDBusMessage reply =
            call(QStringLiteral("Get"), {interface, name}, propertiesInterface);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        // Get returns its value wrapped in a D-Bus variant, which has to be unpacked before
        // comparing.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    void setProperty(const QString &name, const QVariant &value)
    {
        // Set wants the value wrapped in a D-Bus variant. The reply is not looked at, so callers
        // check the effect of the write.
        call(QStringLiteral("Set"),
             {playerInterface, name, QVariant::fromValue(QDBusVariant(value))},
             propertiesInterface);
    }
    QVariantMap metadata()
    {
        // Qt delivers the nested map as an unread QDBusArgument, and qdbus_cast turns it into a
        // QVariantMap.
        return qdbus_cast<QVariantMap>(property(QStringLiteral("Metadata")).value<QDBusArgument>());
    }
    // Waits until the property reads as expected; false when it never does.
    bool waitForProperty(const QString &name, const QVariant &expected)
    {
        // Each try is a new read over the bus, repeated for up to 3 seconds.
        return QTest::qWaitFor([&] { return property(name) == expected; }, 3000);
    }
    // The player's own queue is what it is after everything started has run.
    void settle() { QTest::qWait(2 * int(MprisMediaControls::kCoalescing.count())); }
    // Matches by prefix because commands carry their arguments, as in "seek 30000000".
    int commandCount(const QString &prefix) const
    {
        int count = 0;
        for (const QString &command : rig.engine->commands())
            count += command.startsWith(prefix) ? 1 : 0;
        return count;
    }

    // Members are destroyed in reverse order: the session goes before the rig whose container it
    // was given, and both go before the bus.
    PrivateSessionBus bus;
    PlayerViewsRig rig;
    std::unique_ptr<SystemMediaSession> session;
    // Only a placeholder, since QDBusConnection has no default constructor; SetUp assigns the real
    // connection.
    QDBusConnection desktop{QString()};
    DBusSignalRecorder changes;
    DBusSignalRecorder seeks;
    int raised = 0;
};

TEST_F(SystemMediaSessionTest, PublishesThePlayerAndWhatPlays)
{
    EXPECT_EQ(property(QStringLiteral("Identity"), rootInterface).toString(),
              QStringLiteral("Orvo"));
    EXPECT_TRUE(property(QStringLiteral("CanRaise"), rootInterface).toBool());
    call(QStringLiteral("Raise"), {}, rootInterface);
    EXPECT_EQ(raised, 1);
    // With nothing loaded the status is Stopped, and the track id is the path that MPRIS reserves
    // for no track.
    EXPECT_EQ(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    EXPECT_EQ(metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));

    rig.play({QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(waitForProperty(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")));
    const QVariantMap meta = metadata();
    EXPECT_EQ(meta.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              MprisMediaControls::trackObjectPath(QStringLiteral("a")));
    EXPECT_EQ(meta.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Title a"));
    EXPECT_EQ(meta.value(QStringLiteral("xesam:artist")).toStringList(),
              QStringList{QStringLiteral("Artist a")});
    // MPRIS counts in microseconds, so the track's 240 s are 240'000'000.
    EXPECT_EQ(meta.value(QStringLiteral("mpris:length")).toLongLong(), 240'000'000);
    EXPECT_TRUE(property(QStringLiteral("CanGoNext")).toBool());
    EXPECT_TRUE(property(QStringLiteral("CanSeek")).toBool());

    call(QStringLiteral("PlayPause"));
    EXPECT_TRUE(waitForProperty(QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")));
    // Shows that the pause reached the player itself and not only the published status.
    EXPECT_FALSE(rig.handler->playRequested());
    call(QStringLiteral("Play"));
    EXPECT_TRUE(waitForProperty(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")));

    // Stop pauses and goes back to the start of the track.
    rig.engine->clearCommands();
    call(QStringLiteral("Stop"));
    // The status is Paused and not Stopped, since the track stays loaded and Play can resume it.
    EXPECT_TRUE(waitForProperty(QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")));
    EXPECT_TRUE(rig.engine->commands().contains(QStringLiteral("seek 0")));
    EXPECT_FALSE(rig.handler->playRequested());
}

TEST_F(SystemMediaSessionTest, NextFollowsTheQueueRulesAndStopsAtItsEnd)
{
    // Two tracks are enough: after one Next the last one plays.
    rig.play({QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(waitForProperty(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")));

    call(QStringLiteral("Next"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return metadata().value(QStringLiteral("xesam:title")) == QStringLiteral("Title b");
        },
        3000));
    EXPECT_TRUE(waitForProperty(QStringLiteral("CanGoNext"), false));

    // At the end of the queue without repeat Next does nothing, as the button.
    const int sources = commandCount(QStringLiteral("setAudioSource"));
    call(QStringLiteral("Next"));
    settle();
    EXPECT_EQ(commandCount(QStringLiteral("setAudioSource")), sources);
    EXPECT_EQ(rig.handler->currentIndex(), 1);

    // Repeat all through LoopStatus wraps, as the repeat button does.
    setProperty(QStringLiteral("LoopStatus"), QStringLiteral("Playlist"));
    EXPECT_TRUE(waitForProperty(QStringLiteral("CanGoNext"), true));
    // The write must arrive in the app's own repeat setting as well as in the engine, or the
    // repeat button would show another mode.
    EXPECT_EQ(rig.container().read(repeatModeProvider), RepeatMode::all);
    EXPECT_EQ(rig.engine->loopMode(), LoopMode::all);
    call(QStringLiteral("Next"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.handler->currentIndex() == 0; }, 3000));

    setProperty(QStringLiteral("Shuffle"), true);
    EXPECT_TRUE(waitForProperty(QStringLiteral("Shuffle"), true));
    // Shuffle is checked in the same two places, the provider behind the button and the handler
    // that orders the queue.
    EXPECT_TRUE(rig.container().read(shuffleModeProvider));
    EXPECT_TRUE(rig.handler->shuffleEnabled());
    setProperty(QStringLiteral("LoopStatus"), QStringLiteral("Track"));
    EXPECT_TRUE(waitForProperty(QStringLiteral("LoopStatus"), QStringLiteral("Track")));
    EXPECT_EQ(rig.engine->loopMode(), LoopMode::one);
}

TEST_F(SystemMediaSessionTest, SeeksOnlyInTheCurrentTrackAndSaysSo)
{
    rig.play({QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(waitForProperty(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")));
    // Starting playback may have sent commands of its own, and the count of seeks below has to
    // start from zero.
    rig.engine->clearCommands();

    // A request for a track that is not (or no longer) current is ignored.
    call(QStringLiteral("SetPosition"),
         {QVariant::fromValue(
              QDBusObjectPath(MprisMediaControls::trackObjectPath(QStringLiteral("b")))),
          qlonglong(30'000'000)});
    // So is a position past the end.
    const auto current = QVariant::fromValue(
        QDBusObjectPath(MprisMediaControls::trackObjectPath(QStringLiteral("a"))));
    // One second past the end of the 240 s track.
    call(QStringLiteral("SetPosition"), {current, qlonglong(241'000'000)});
    settle();
    EXPECT_EQ(commandCount(QStringLiteral("seek")), 0);
    // A Seeked signal for an ignored request would make the desktop show a position that isn't
    // played.
    EXPECT_TRUE(seeks.messages.isEmpty());

    call(QStringLiteral("SetPosition"), {current, qlonglong(30'000'000)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return seeks.messages.size() == 1; }, 3000));
    // Seeked carries the new absolute position in microseconds, here 30 s.
    EXPECT_EQ(seeks.messages.last().arguments().value(0).toLongLong(), 30'000'000);
    EXPECT_TRUE(rig.engine->commands().contains(QStringLiteral("seek 30000000")));
    EXPECT_EQ(property(QStringLiteral("Position")).toLongLong(), 30'000'000);

    // Relative, from where it plays.
    call(QStringLiteral("Seek"), {qlonglong(-10'000'000)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return seeks.messages.size() == 2; }, 3000));
    // The signal reports the resulting position and not the offset: 30 s less 10 s is 20 s.
    EXPECT_EQ(seeks.messages.last().arguments().value(0).toLongLong(), 20'000'000);

    // A seek from the player's own slider reaches the desktop too.
    runTask(rig.container().read(playerServiceProvider)->seek(5s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seeks.messages.size() == 3; }, 3000));
    EXPECT_EQ(seeks.messages.last().arguments().value(0).toLongLong(), 5'000'000);

    // Past the end a relative seek means the next track.
    call(QStringLiteral("Seek"), {qlonglong(600'000'000)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.handler->currentIndex() == 1; }, 3000));
}

TEST_F(SystemMediaSessionTest, ChangesReachTheDesktopCoalescedNotAtEveryTick)
{
    rig.play({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    ASSERT_TRUE(waitForProperty(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")));
    // Lets the signals caused by starting playback arrive, so that clearing the list removes them
    // and the counts below start clean.
    settle();
    changes.messages.clear();

    // Two seconds of playing: ten position ticks of the engine change
    // nothing the desktop is told about.
    for (int tick = 1; tick <= 10; ++tick) {
        rig.engine->setPosition(std::chrono::milliseconds(200 * tick));
        // Lets the event loop deliver this position before the next tick replaces it.
        QTest::qWait(20);
    }
    settle();
    EXPECT_EQ(changes.messages.size(), 0);

    // A track change touches several properties at once: one signal.
    call(QStringLiteral("Next"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.messages.isEmpty(); }, 3000));
    settle();
    // The bound leaves room for a second signal, for a property that settles after the first one
    // was sent.
    EXPECT_LE(changes.messages.size(), 2);
    const QDBusMessage &first = changes.messages.first();
    EXPECT_EQ(first.arguments().value(0).toString(), playerInterface);
    // The signal's second argument maps the changed properties to their values; the first names
    // the interface they belong to.
    const QVariantMap changed =
        qdbus_cast<QVariantMap>(first.arguments().value(1).value<QDBusArgument>());
    EXPECT_TRUE(changed.contains(QStringLiteral("Metadata")));
    // Position is left out of the change signals, as MPRIS asks: clients read it when they need it
    // and learn of jumps through Seeked.
    EXPECT_FALSE(changed.contains(QStringLiteral("Position")));
}

TEST_F(SystemMediaSessionTest, OpenUriIsRefused)
{
    const QDBusMessage reply =
        call(QStringLiteral("OpenUri"), {QStringLiteral("file:///tmp/a.ogg")});
    // The refusal must be a D-Bus error reply that the caller can see, not a silent success.
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));
}

TEST(SystemMediaSessionWithoutBus, RunsOnAndSaysSoOnce)
{
    PlayerViewsRig rig;
    // Starts capturing before the session exists, so a line logged during its construction counts
    // too.
    LogCapture log;
    // No connection is registered under this name, so the object is a disconnected one and
    // publishing on it can't work.
    QDBusConnection none(QStringLiteral("orvo-no-bus"));
    SystemMediaSession session(
        rig.container(), [] {}, [] {},
        [none](MediaControlsActions actions) {
            return std::make_unique<MprisMediaControls>(std::move(actions), none);
        });
    rig.play({QStringLiteral("a")});
    QTest::qWait(50);
    // Exactly one line, although playing a track brings further changes to publish after the first
    // failure.
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("[MediaControls]")).size(), 1);
    // The session still follows what plays, even though there is no desktop to tell.
    EXPECT_EQ(session.nowPlaying().title, QStringLiteral("Title a"));
}

} // namespace
