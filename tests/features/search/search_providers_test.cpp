/*
 * Tests that search waits for typing to pause, drops answers for outdated queries and limits
 * itself to the chosen filter. A test sets the query or filter through its notifier, moves
 * FakeTimers on by hand, and then reads the results provider once it has settled. The scripted
 * server names its tracks after the query, so a title tells which request a result came from. A
 * listener also collects in shown_ the results that appear on the way, not just the last one.
 */
#include "core/async/async_event.h"
#include "features/search/search_providers.h"
#include "support/catalogue_rig.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace orvo;
using namespace std::chrono_literals;
using orvo::graph::AsyncValue;
using orvo::testing::CatalogueRig;
using orvo::testing::RecordedRequest;
using orvo::testing::ScriptedResponse;

namespace {

// Timers that fire only when the test moves time on.
class FakeTimers {
public:
    SearchDelay delay()
    {
        return [this](std::chrono::milliseconds duration) { return wait(this, duration); };
    }
    void advance(std::chrono::milliseconds by)
    {
        now_ += by;
        for (auto &timer : timers_) {
            if (!timer.fired && timer.due <= now_) {
                timer.fired = true;
                timer.wake->fire();
            }
        }
        // Firing a timer only wakes the waiting coroutine. The work that follows, such as sending
        // a request, needs the event loop, so a few rounds are run before the test looks.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

private:
    struct Timer {
        std::chrono::milliseconds due;
        std::shared_ptr<AsyncEvent> wake;
        bool fired = false;
    };
    // A static function with self as a parameter, because a coroutine copies its parameters into
    // its own frame, whereas the captures of a lambda would live only as long as the lambda.
    static QCoro::Task<> wait(FakeTimers *self, std::chrono::milliseconds duration)
    {
        // Shared between the list and the coroutine, so the event stays valid when timers_ grows
        // and moves its elements.
        auto wake = std::make_shared<AsyncEvent>();
        self->timers_.push_back({self->now_ + duration, wake});
        co_await *wake;
    }

    std::chrono::milliseconds now_{0};
    std::vector<Timer> timers_;
};

// Answers every search with one track named after the query.
ScriptedResponse echo(const RecordedRequest &request)
{
    const QString q = request.query.queryItemValue("q", QUrl::FullyDecoded);
    QJsonArray tracks;
    // Seven tracks, more than the five a result lists, so that the length of the list and the
    // total can differ.
    for (int n = 0; n < 7; ++n)
        tracks.append(QJsonObject{{"id", QStringLiteral("qobuz_%1").arg(n)}, {"title", q}});
    return ScriptedResponse::json(200, QJsonObject{{"tracks", tracks}});
}

class SearchProvidersTest : public ::testing::Test {
protected:
    SearchProvidersTest()
    {
        rig_.server.route("GET", "/api/search", [](const RecordedRequest &r) { return echo(r); });
        // Subscribed in the constructor body, when all members exist, since the callback writes to
        // shown_.
        subscription_ =
            container_.listen(searchResultsProvider, [this](const AsyncValue<SearchResults> &v) {
                if (v.hasValue())
                    shown_.push_back(*v.value());
            });
    }
    void type(const QString &text) { container_.readNotifier(searchQueryProvider)->setState(text); }
    void filter(std::optional<EntityType> kind)
    {
        container_.readNotifier(searchFilterProvider)->setState(kind);
    }
    int requests() const { return rig_.server.count("GET", "/api/search"); }
    AsyncValue<SearchResults> state() { return container_.read(searchResultsProvider); }
    // Waits for the current computation to settle.
    AsyncValue<SearchResults> settled()
    {
        waitUntil([&] { return !state().isLoading(); });
        return state();
    }
    QString shownTitle() { return settled().requireValue().tracks.value(0).title; }

    CatalogueRig rig_;
    FakeTimers timers_;
    QList<Playlist> playlists_;
    bool playlistsFail_ = false;
    std::shared_ptr<SearchRepository> repository_ = std::make_shared<SearchRepository>(
        rig_.api, rig_.db, [this]() -> QCoro::Task<QList<Playlist>> {
            if (playlistsFail_)
                throw std::runtime_error("no playlists");
            co_return QList<Playlist>(playlists_); // a copy: the list is read again
        });
    // The container uses timers_ and repository_, so it is declared after them and destroyed
    // before them.
    graph::ProviderContainer container_{
        {graph::overrideWithValue(searchRepositoryProvider, repository_),
         graph::overrideWithValue(searchDelayProvider, timers_.delay())}};
    Subscription subscription_;
    std::vector<SearchResults> shown_;
};

} // namespace

TEST_F(SearchProvidersTest, BlankQueryGivesTheEmptyResultAtOnce)
{
    for (const QString text : {"", "   "}) {
        type(text);
        // Checked without moving time on: a blank query must not go through the delay.
        EXPECT_TRUE(state().hasValue());
        EXPECT_TRUE(state().requireValue().isEmpty());
    }
    timers_.advance(5s);
    EXPECT_EQ(requests(), 0);
}

TEST_F(SearchProvidersTest, TypingALetterEvery300MsSendsOneRequestForTheWholeWord)
{
    type("a");
    timers_.advance(300ms);
    type("ab");
    timers_.advance(300ms);
    type("abc");
    // The last letter came at 600 ms, so its 1200 ms end at 1800. This stops at 1799, when the
    // waits begun at 0 and 300 ms have run out as well, yet neither may send a request.
    timers_.advance(1199ms);
    EXPECT_EQ(requests(), 0);
    EXPECT_TRUE(state().isLoading());
    timers_.advance(1ms);
    EXPECT_EQ(shownTitle(), "abc");
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(rig_.server.requests().last().query.queryItemValue("q"), "abc");
    // Only the last word's result was ever shown.
    for (const auto &results : shown_) {
        if (!results.isEmpty()) {
            EXPECT_EQ(results.tracks[0].title, "abc");
        }
    }
}

TEST_F(SearchProvidersTest, AnAnswerForAnOlderQueryIsNeverShown)
{
    // The listener types on while the request for "night" is under way.
    rig_.server.route("GET", "/api/search", [this](const RecordedRequest &r) {
        // Changing the query inside the handler places the change exactly between the request for
        // "night" and its answer.
        if (r.query.queryItemValue("q") == "night")
            type("nightfall");
        return echo(r);
    });
    type("night");
    timers_.advance(1200ms);
    waitUntil([&] { return requests() == 1; });
    // The answer for "night" must not end the loading state, as "nightfall" is still in its own
    // delay.
    EXPECT_TRUE(state().isLoading());
    timers_.advance(1200ms);
    EXPECT_EQ(shownTitle(), "nightfall");
    EXPECT_EQ(requests(), 2);
    for (const auto &results : shown_) {
        if (!results.isEmpty()) {
            EXPECT_EQ(results.tracks[0].title, "nightfall");
        }
    }
}

TEST_F(SearchProvidersTest, FilterChoosesTheSearchAndTheTotals)
{
    Playlist road;
    // Found by the query "night" although the case differs.
    road.name = "Night drive";
    road.isPublic = true;
    playlists_ = {road};
    type("night");
    timers_.advance(1200ms);
    const SearchResults all = settled().requireValue();
    EXPECT_EQ(all.tracks.size(), 5);
    EXPECT_EQ(all.totalTracks, 7);
    EXPECT_EQ(all.playlists.size(), 1);

    filter(EntityType::track);
    timers_.advance(1200ms);
    const SearchResults tracks = settled().requireValue();
    EXPECT_EQ(tracks.tracks.size(), 5);
    // With the track filter the total matches the five tracks listed, while the unfiltered search
    // above reports all seven that were answered.
    EXPECT_EQ(tracks.totalTracks, 5);
    EXPECT_TRUE(tracks.playlists.isEmpty());

    filter(EntityType::playlist);
    timers_.advance(1200ms);
    const SearchResults lists = settled().requireValue();
    EXPECT_EQ(lists.playlists.size(), 1);
    EXPECT_TRUE(lists.tracks.isEmpty());
    EXPECT_EQ(lists.totalTracks + lists.totalAlbums + lists.totalArtists, 0);

    playlistsFail_ = true;
    // Going through another filter makes the return to playlists a real change, so the list is
    // read again and the failure can surface.
    filter(EntityType::album);
    filter(EntityType::playlist);
    timers_.advance(1200ms);
    EXPECT_TRUE(settled().hasError());
}
