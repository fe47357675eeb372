/*
 * Looks up a handful of artist and title pairs through LrcLibService, pointed at the server
 * StandinLauncher provides, and checks the status each one comes back with. One service object
 * answers the whole table in order, with each lookup run to its end by runTask.
 */
#include "core/async/run_task.h"
#include "features/lyrics/data/lrc_lib_service.h"
#include "support/standin_launcher.h"

#include <gtest/gtest.h>

using namespace orvo;
using orvo::testing::StandinLauncher;

TEST(StandinLyrics, EachKindOfAnswer)
{
    StandinLauncher standin;
    ASSERT_FALSE(standin.origin().isEmpty());
    LrcLibService service(standin.origin() + "/lrclib", "https://orvo.example", {});
    const struct {
        const char *artist;
        const char *title;
        LyricsStatus status;
    } cases[] = {
        {"Lumen Drift", "Platform Nine", LyricsStatus::synced},
        {"Les Marées Basses", "Dimanche gris", LyricsStatus::plain},
        {"Lumen Drift", "Interlude (Tunnel Lights)", LyricsStatus::plain},
        {"Kestrel Avenue", "Dusk Again", LyricsStatus::notFound},
        {"Nobody", "Nothing at all", LyricsStatus::notFound},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const LyricsModel model = runTask(service.getLyrics(c.artist, c.title));
        EXPECT_EQ(model.status, c.status);
        if (c.status == LyricsStatus::synced) {
            // More than two lines are demanded first because an empty or one-line list would pass
            // the order check without proving anything.
            ASSERT_GT(model.syncedLyrics.size(), 2);
            EXPECT_TRUE(std::is_sorted(
                model.syncedLyrics.begin(), model.syncedLyrics.end(),
                [](const LyricLine &a, const LyricLine &b) { return a.time < b.time; }));
        }
    }
    // The table sees this title only as plain; comparing the whole model is what tells an
    // instrumental from a song with plain text.
    EXPECT_EQ(runTask(service.getLyrics("Lumen Drift", "Interlude (Tunnel Lights)")),
              LyricsModel::instrumental());
}
