/*
 * Runs the lyrics providers against a scripted HTTP server to check when a request is made and
 * which line is active at a position. A test sets the current track through a state provider and
 * pushes positions into a stream, and the overridden player providers pass both on. The search
 * route answers with the same three timed lines, whatever the track. Reading the lyrics runs a
 * fetch to its end, so requests can be counted right after it.
 */
#include "core/async/run_task.h"
#include "features/lyrics/lyrics_providers.h"
#include "features/player/player_providers.h"
#include "support/scripted_http_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvo;
using orvo::testing::ScriptedHttpServer;
using orvo::testing::ScriptedResponse;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

const graph::StateProvider<std::optional<Track>> playingTrack([](graph::Ref &) {
    return std::optional<Track>();
});

Track song(const QString &id, const QString &title)
{
    Track t;
    t.id = id;
    t.title = title;
    t.artistName = "Singer";
    return t;
}

// The lyrics providers over a scripted LRCLIB, a settable current track and
// a position stream the test drives.
class LyricsProviderTest : public ::testing::Test {
protected:
    LyricsProviderTest()
    {
        // The lines begin at 500, 2000 and 4000 ms; the position cases in the last test are built
        // on these times.
        server_.route(
            "GET", "/api/search",
            ScriptedResponse::json(
                200, QJsonArray{QJsonObject{
                         {"syncedLyrics", "[00:00.50]one\n[00:02.00]two\n[00:04.00]three"},
                         {"plainLyrics", "one two three"}}}));
    }

    // The server and the stream come before the container, whose overrides ask the server for its
    // address and hand out a reference to the stream.
    ScriptedHttpServer server_;
    ValueStream<microseconds> position_;
    graph::ProviderContainer graph_{std::vector<graph::Override>{
        graph::overrideWithValue(lrcLibServiceProvider,
                                 std::make_shared<LrcLibService>(server_.baseUrl(), "https://w",
                                                                 LrcLibService::Timeouts{})),
        graph::overrideWith(currentTrackProvider,
                            [](graph::Ref &ref) { return ref.watch(playingTrack); }),
        graph::overrideWith(positionProvider, [this](graph::Ref &) -> ValueStream<microseconds> & {
            return position_;
        })}};

    void play(std::optional<Track> track)
    {
        graph_.readNotifier(playingTrack)->setState(std::move(track));
    }
    LyricsModel lyrics() { return runTask(graph_.readFuture(lyricsProvider)); }
};

} // namespace

TEST_F(LyricsProviderTest, NoTrackIsNotFoundWithoutARequest)
{
    EXPECT_EQ(lyrics(), LyricsModel::notFound());
    EXPECT_EQ(graph_.read(activeLyricLineIndexProvider), -1);
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST_F(LyricsProviderTest, FetchesTheCurrentTrackOncePerTrack)
{
    play(song("1", "First"));
    EXPECT_EQ(lyrics().status, LyricsStatus::synced);
    // An equal track set again brings no new request, so three reads end in two requests.
    play(song("1", "First"));
    lyrics();
    play(song("2", "Second"));
    lyrics();

    ASSERT_EQ(server_.requests().size(), 2);
    EXPECT_EQ(server_.requests()[0].query.queryItemValue("track_name"), "First");
    EXPECT_EQ(server_.requests()[0].query.queryItemValue("artist_name"), "Singer");
    EXPECT_EQ(server_.requests()[1].query.queryItemValue("track_name"), "Second");
}

TEST_F(LyricsProviderTest, ActiveLineFollowsThePosition)
{
    // No check expects -2, so the -1 below must have come from the listener, which is called at
    // once on subscribing.
    int index = -2;
    auto subscription = graph_.listen(
        activeLyricLineIndexProvider, [&](int value) { index = value; }, true);
    EXPECT_EQ(index, -1);
    play(song("1", "First"));
    lyrics();
    EXPECT_EQ(graph_.read(activeLyricLineIndexProvider), -1) << "no position yet means 0";

    // Before the first line the index is -1: 499 gives -1 and 500 gives 0. At 60'000 the last
    // line, 2, stays active, and the final 1'000 goes back to 0.
    const struct {
        qint64 ms;
        int expected;
    } cases[] = {{0, -1}, {499, -1}, {500, 0}, {1'999, 0}, {2'000, 1}, {60'000, 2}, {1'000, 0}};
    for (const auto &c : cases) {
        // The index is read right after the add, with no event loop run in between, so the
        // position has to be passed on synchronously.
        position_.add(milliseconds(c.ms));
        EXPECT_EQ(index, c.expected) << c.ms;
    }
}
