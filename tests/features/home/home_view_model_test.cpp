/*
 * Checks the greeting chosen for a time of day, and how the three home rows move between Loading,
 * Ready and Error. Each row's provider is replaced by a source that a test can hold, release or
 * make fail, so a loading state lasts as long as the test needs it. The view model reads these
 * providers from the container; opening or refreshing it fetches the two track rows anew, while
 * the playlists keep their result. The recommendations wait for the history, so releasing them
 * alone does not make their row ready.
 */
#include "core/async/async_event.h"
#include "core/async/run_task.h"
#include "features/home/home_providers.h"
#include "features/home/presentation/home_view_model.h"
#include "features/playlists/playlists_providers.h"
#include "features/recommendations/recommendations_providers.h"
#include "features/tracks/presentation/track_item.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_fr.h"
#include "l10n/app_localizations_provider.h"

#include <QTime>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace orvo;

namespace {

TEST(HomeGreeting, FollowsTheLocalHour)
{
    const AppLocalizationsEn english;
    const AppLocalizationsFr french;
    // The times sit on both ends of each part of the day: 11:59 is still morning and 12:00 is
    // afternoon, 17:59 is afternoon and 18:00 evening. Midnight already counts as morning.
    const struct {
        QTime time;
        const char *english;
    } cases[] = {
        {QTime(0, 0), "Good Morning"},    {QTime(11, 59), "Good Morning"},
        {QTime(12, 0), "Good Afternoon"}, {QTime(17, 59), "Good Afternoon"},
        {QTime(18, 0), "Good Evening"},   {QTime(23, 59), "Good Evening"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.time.toString().toStdString());
        EXPECT_EQ(HomeViewModel::greetingAt(c.time, english), c.english);
    }
    // The expected text comes from the French localizations themselves, so this checks that the
    // language passed in is used, not the wording.
    EXPECT_EQ(HomeViewModel::greetingAt(QTime(18, 0), french),
              french.text(AppLocalizations::Key::goodEvening));
}

Track track(const QString &id)
{
    Track t;
    t.id = id;
    t.title = QStringLiteral("Title ") + id;
    t.artistName = QStringLiteral("Artist");
    return t;
}

// One row's source: its builds wait while it is held, then give data or
// fail.
struct RowSource {
    struct State {
        bool open = false;
        bool fails = false;
        AsyncEvent opened;
        // Counted when a build starts, before it waits, so a held fetch is counted too.
        int builds = 0;
    };
    // Shared with the closures and their running builds, so hold() and release() reach a build
    // that has already started.
    std::shared_ptr<State> state = std::make_shared<State>();

    template <typename T> std::function<QCoro::Task<T>(graph::Ref)> body(T value)
    {
        return [state = state, value](graph::Ref) -> QCoro::Task<T> {
            // Kept in the frame: the closure may go before the build ends.
            const auto shared = state;
            const T result = value;
            ++shared->builds;
            // The flag is checked again after each wake-up, so a source held again before the
            // build resumes keeps it waiting.
            while (!shared->open)
                co_await shared->opened;
            // Read only after the wait, so release() decides the outcome of builds that are
            // already waiting.
            if (shared->fails)
                throw std::runtime_error("unreachable");
            co_return result;
        };
    }
    void release(bool failing)
    {
        // Both flags are set before the event fires, since a waiting build reads them when it
        // resumes.
        state->fails = failing;
        state->open = true;
        state->opened.fire();
    }
    // Stops builds that have yet to pass the wait; results already given stay as they are.
    void hold() { state->open = false; }
    int builds() const { return state->builds; }
};

class HomeRowsTest : public ::testing::Test {
protected:
    RowSource recent_;
    RowSource recommended_;
    RowSource playlists_;
    // Declared after the sources, whose bodies it takes, and before the view model, which is built
    // on it and destroyed before it.
    graph::ProviderContainer container_{{
        graph::overrideWithValue<std::shared_ptr<const AppLocalizations>>(
            appLocalizationsProvider, std::make_shared<AppLocalizationsEn>()),
        graph::overrideWith(recentlyPlayedProvider,
                            recent_.body(QList<Track>{track("a"), track("b")})),
        // Like the real one, it waits for the history first.
        graph::overrideWith(recommendationsProvider,
                            [body = recommended_.body(QList<Track>{track("r")})](
                                graph::Ref ref) -> QCoro::Task<QList<Track>> {
                                const auto fetch = body;
                                // The fetch is called after this wait, so recommended_ counts no
                                // build until the history has given its result.
                                co_await ref.watchFuture(recentlyPlayedProvider);
                                co_return co_await fetch(ref);
                            }),
        graph::overrideWith(allPlaylistsProvider, playlists_.body(QList<Playlist>{})),
    }};
    HomeViewModel viewModel_{container_};

    // The order is history, recommendations, playlists; the lists the tests compare with follow
    // it.
    QList<PageState::Status> statuses() const
    {
        return {viewModel_.recentState().status, viewModel_.recommendedState().status,
                viewModel_.playlistsState().status};
    }
};

TEST_F(HomeRowsTest, RowsGoFromLoadingToDataOrError)
{
    EXPECT_EQ(statuses(), QList({PageState::Loading, PageState::Loading, PageState::Loading}));
    EXPECT_TRUE(viewModel_.recentTracks().isEmpty());

    recent_.release(false);
    recommended_.release(true);
    playlists_.release(false);
    ASSERT_TRUE(waitUntil([&] { return !statuses().contains(PageState::Loading); }));

    EXPECT_EQ(statuses(), QList({PageState::Ready, PageState::Error, PageState::Ready}));
    // The text thrown in the source's body reaches the row's state unchanged.
    EXPECT_EQ(viewModel_.recommendedState().errorText, "unreachable");
    ASSERT_EQ(viewModel_.recentTracks().size(), 2);
    EXPECT_EQ(viewModel_.recentTracks().at(1).value<TrackItem>().title(), "Title b");
    EXPECT_TRUE(viewModel_.recommendedTracks().isEmpty());
    EXPECT_TRUE(viewModel_.playlists().isEmpty());
}

// The first home after sign-in: the screen's own watch starts the fetches,
// and opening does not start them a second time.
TEST_F(HomeRowsTest, OpeningWhileTheRowsLoadFetchesOnce)
{
    // The first builds are still waiting here, so a second fetch would raise a count to 2.
    viewModel_.open();
    recent_.release(false);
    recommended_.release(false);
    playlists_.release(false);
    ASSERT_TRUE(waitUntil([&] { return !statuses().contains(PageState::Loading); }));
    EXPECT_EQ(recent_.builds(), 1);
    EXPECT_EQ(recommended_.builds(), 1);
}

// Opening and pulling down fetch the history and the recommendations again
// (showing the placeholders meanwhile); the playlists stay as they are.
TEST_F(HomeRowsTest, OpeningAndRefreshingFetchTheTrackRowsAgain)
{
    for (RowSource *row : {&recent_, &recommended_, &playlists_})
        row->release(false);
    ASSERT_TRUE(waitUntil([&] { return !statuses().contains(PageState::Loading); }));
    const int playlistBuilds = playlists_.builds();

    for (const bool pullDown : {false, true}) {
        SCOPED_TRACE(pullDown ? "refresh" : "open");
        // Only a rise is asked of this count, while the history's is checked exactly at the end.
        const int recommendedBuilds = recommended_.builds();
        // Held before the fetch starts, so that Loading lasts until the release below.
        recent_.hold();
        recommended_.hold();
        if (pullDown)
            viewModel_.refresh();
        else
            viewModel_.open();
        // Only pulling down raises the refreshing flag; opening fetches the same rows without it.
        EXPECT_EQ(viewModel_.refreshing(), pullDown);
        EXPECT_TRUE(waitUntil([&] {
            return statuses() == QList({PageState::Loading, PageState::Loading, PageState::Ready});
        }));
        recent_.release(false);
        recommended_.release(false);
        EXPECT_TRUE(waitUntil([&] { return !statuses().contains(PageState::Loading); }));
        EXPECT_GT(recommended_.builds(), recommendedBuilds);
    }
    // One build from the first load, one from open() and one from refresh().
    EXPECT_EQ(recent_.builds(), 3);
    EXPECT_EQ(playlists_.builds(), playlistBuilds);
    EXPECT_EQ(viewModel_.recommendedTracks().size(), 1);
    EXPECT_TRUE(waitUntil([&] { return !viewModel_.refreshing(); }));
}

} // namespace
