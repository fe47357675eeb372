/*
 * Checks when a track change raises a desktop notice. Each test builds the player rig and switches
 * the setting through its provider's notifier. Where notices matter, a TrackChangeNotice is
 * attached to the rig's container, with a function telling whether the window is active and a
 * recording notifier that keeps what it was sent.
 */
#include "core/providers/settings_providers.h"
#include "features/player/presentation/track_change_notice.h"
#include "support/player_views_rig.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace orvo;
using namespace orvo::testing;

namespace {

class RecordingNotifier final : public DesktopNotifier {
public:
    void showTrackNotice(const TrackNotice &notice) override { notices.append(notice); }
    QList<TrackNotice> notices;
};

struct NoticeCase {
    const char *name;
    bool enabled;
    bool windowActive;
    int notices; // for a queue of two played through
};

class TrackChangeNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(TrackChangeNoticeTest, AnnouncesNewTracksOnlyWhenOnAndInTheBackground)
{
    const NoticeCase &c = GetParam();
    PlayerViewsRig rig;
    runTask(rig.container().readNotifier(trackChangeNoticeProvider)->setEnabled(c.enabled));
    auto notifier = std::make_shared<RecordingNotifier>();
    // Declared last, so it is destroyed before the rig whose container it uses.
    TrackChangeNotice notice(
        rig.container(), [&] { return c.windowActive; }, notifier);

    // Starting a is the first notice and skipping to b the second; loading b again adds none,
    // hence 2 in the first case.
    rig.play({QStringLiteral("a"), QStringLiteral("b")});
    runTask(rig.container().read(playerServiceProvider)->skipToNext());
    // Loading the current track again is no change.
    runTask(rig.handler->skipToQueueItem(1));

    ASSERT_EQ(notifier->notices.size(), c.notices);
    // last() must not be called on an empty list, which is what the silent cases leave.
    if (c.notices > 0) {
        EXPECT_EQ(notifier->notices.last(),
                  (TrackNotice{QStringLiteral("Title b"), QStringLiteral("Artist b"), QUrl()}));
    }
}

// The case name becomes part of the test name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(SettingAndWindow, TrackChangeNoticeTest,
                         ::testing::Values(NoticeCase{"onInBackground", true, false, 2},
                                           NoticeCase{"onWindowActive", true, true, 0},
                                           NoticeCase{"offInBackground", false, false, 0},
                                           NoticeCase{"offWindowActive", false, true, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TrackChangeNotice, IsOffUntilTurnedOnAndTheChoiceIsKept)
{
    PlayerViewsRig rig;
    EXPECT_FALSE(rig.container().read(trackChangeNoticeProvider));
    runTask(rig.container().readNotifier(trackChangeNoticeProvider)->setEnabled(true));
    EXPECT_TRUE(rig.preferences->value(TrackChangeNoticeNotifier::kKey).toBool());
}

TEST(TrackChangeNotice, APausedQueuePutBackIsNoNews)
{
    PlayerViewsRig rig;
    runTask(rig.container().readNotifier(trackChangeNoticeProvider)->setEnabled(true));
    auto notifier = std::make_shared<RecordingNotifier>();
    // The setting is on and the window counts as inactive, so neither of them can account for the
    // silence; it has to come from restoring the queue.
    TrackChangeNotice notice(
        rig.container(), [] { return false; }, notifier);

    MediaItem item;
    item.id = QStringLiteral("a");
    item.title = QStringLiteral("Title a");
    item.extras.insert(QStringLiteral("url"), QStringLiteral("http://127.0.0.1:9/a"));
    runTask(rig.handler->restoreQueue({item}, 0, false, {}, std::chrono::microseconds(0)));

    EXPECT_TRUE(notifier->notices.isEmpty());
}

} // namespace
