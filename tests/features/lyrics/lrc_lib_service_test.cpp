/*
 * Runs the lyrics search against a scripted HTTP server and checks the request sent, the lyrics
 * picked from the answer and the model returned on failure. Each test first sets a route for the
 * search path, then calls fetch(), which makes a new service and waits for its result. Failures
 * are expected as error models and not as exceptions, so the tests read the status and message of
 * what comes back.
 */
#include "core/async/run_task.h"
#include "features/lyrics/data/lrc_lib_service.h"
#include "support/scripted_http_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvo;
using orvo::testing::ScriptedHttpServer;
using orvo::testing::ScriptedResponse;
using std::chrono::milliseconds;

namespace {

const QString kSearch = "/api/search";

// The fields are plain JSON values so that a case can pass null or a wrong type, such as a number
// for the lyrics.
QJsonObject result(QJsonValue synced, QJsonValue plain, QJsonValue instrumental = false)
{
    return QJsonObject{{"id", 1},
                       {"trackName", "Song"},
                       {"syncedLyrics", synced},
                       {"plainLyrics", plain},
                       {"instrumental", instrumental}};
}

class LrcLibServiceTest : public ::testing::Test {
protected:
    LyricsModel fetch(LrcLibService::Timeouts timeouts = {})
    {
        // The extra path in the base URL shows that the service keeps it: the routes answer at
        // /lrclib/api/search. The title passed below contains & and = to test the query's
        // encoding.
        LrcLibService service(server_.baseUrl() + "/lrclib", "https://orvo.example", timeouts);
        return runTask(service.getLyrics("The Artist", "A & B = C"));
    }

    ScriptedHttpServer server_;
};

} // namespace

TEST_F(LrcLibServiceTest, SendsTheSearchWithItsUserAgent)
{
    server_.route("GET", "/lrclib" + kSearch, ScriptedResponse::json(200, QJsonArray{}));
    fetch();
    ASSERT_EQ(server_.requests().size(), 1);
    const auto &request = server_.requests().first();
    // Left unescaped, the & and = of the title would split it into further parameters. They have
    // to arrive as %26 and %3D, and spaces as %20.
    EXPECT_EQ(request.query.query(QUrl::FullyEncoded),
              "track_name=A%20%26%20B%20%3D%20C&artist_name=The%20Artist");
    EXPECT_EQ(request.header("user-agent"), "Orvo/1.0.0 (https://orvo.example)");
    EXPECT_FALSE(request.hasHeader("authorization"));
}

TEST_F(LrcLibServiceTest, ChoosesWhatTheAnswerOffers)
{
    // The later line comes first on purpose; the expected list is in time order, 1,000 ms before
    // 2,000 ms.
    const QString lrc = "[00:02.00]second\n[00:01.00]first";
    const QList<LyricLine> lines{{milliseconds(1'000), "first"}, {milliseconds(2'000), "second"}};
    // A result marked instrumental wins over the lyrics it carries. Otherwise timed lyrics are
    // preferred, even when an earlier result has plain text, and timed text without one valid tag
    // counts as absent. With nothing usable the answer is notFound, and so it is for an empty
    // list, a null body and a 404, which are not errors.
    const struct {
        const char *name;
        ScriptedResponse answer;
        LyricsModel expected;
    } cases[] = {
        {"synced", ScriptedResponse::json(200, QJsonArray{result(lrc, "words")}),
         LyricsModel::synced(lines)},
        {"synced found past a plain-only first result",
         ScriptedResponse::json(
             200, QJsonArray{result(QJsonValue::Null, "first plain"), result(lrc, "second plain")}),
         LyricsModel::synced(lines)},
        {"plain only", ScriptedResponse::json(200, QJsonArray{result(QJsonValue::Null, "words")}),
         LyricsModel::plain("words")},
        {"synced text without a valid tag falls back to plain",
         ScriptedResponse::json(200, QJsonArray{result("[ar:x]\nno tags", "words")}),
         LyricsModel::plain("words")},
        {"synced text without a valid tag and no plain",
         ScriptedResponse::json(200, QJsonArray{result("no tags", "")}), LyricsModel::notFound()},
        {"instrumental, whatever it carries",
         ScriptedResponse::json(200, QJsonArray{result(lrc, "words", true)}),
         LyricsModel::instrumental()},
        {"none",
         ScriptedResponse::json(
             200, QJsonArray{result(QJsonValue::Null, QJsonValue::Null, QJsonValue::Null)}),
         LyricsModel::notFound()},
        {"empty list", ScriptedResponse::json(200, QJsonArray{}), LyricsModel::notFound()},
        {"null body", ScriptedResponse::text(200, "null", "application/json"),
         LyricsModel::notFound()},
        {"404", ScriptedResponse::json(404, QJsonObject{{"message", "none"}}),
         LyricsModel::notFound()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the same path again, so the newest answer has to be the one served.
        server_.route("GET", "/lrclib" + kSearch, c.answer);
        EXPECT_EQ(fetch(), c.expected);
    }
}

TEST_F(LrcLibServiceTest, FailuresBecomeErrorModels)
{
    // The start of the message tells the two kinds apart. A 500 or a dropped connection is a
    // failed fetch; a 200 whose body has the wrong shape is a failed parse. One wrongly typed
    // field is enough for the latter, as with "yes" where a boolean belongs.
    const struct {
        const char *name;
        ScriptedResponse answer;
        const char *messageStart;
    } cases[] = {
        {"500", ScriptedResponse::text(500, "boom"), "Failed to fetch lyrics: "},
        {"dropped connection",
         [] {
             ScriptedResponse r;
             r.close = true;
             return r;
         }(),
         "Failed to fetch lyrics: "},
        {"an object instead of a list", ScriptedResponse::json(200, QJsonObject{{"a", 1}}),
         "Failed to parse lyrics: "},
        {"not JSON", ScriptedResponse::text(200, "<html>"), "Failed to parse lyrics: "},
        {"an element that is not an object", ScriptedResponse::json(200, QJsonArray{"text"}),
         "Failed to parse lyrics: "},
        {"lyrics of the wrong type",
         ScriptedResponse::json(200, QJsonArray{result(QJsonValue::Null, 12)}),
         "Failed to parse lyrics: "},
        {"instrumental of the wrong type",
         ScriptedResponse::json(200, QJsonArray{result(QJsonValue::Null, "w", "yes")}),
         "Failed to parse lyrics: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_.route("GET", "/lrclib" + kSearch, c.answer);
        const LyricsModel model = fetch();
        EXPECT_EQ(model.status, LyricsStatus::error);
        // Has to stop the test here, since the lines below dereference the optional.
        ASSERT_TRUE(model.errorMessage);
        EXPECT_TRUE(model.errorMessage->startsWith(c.messageStart))
            << model.errorMessage->toStdString();
        // Some detail must follow the fixed start of the message.
        EXPECT_GT(model.errorMessage->size(), qsizetype(strlen(c.messageStart)));
    }
}

TEST_F(LrcLibServiceTest, ASilentServerTimesOut)
{
    // The server never answers, so only the service's own time limit can end the call. Short
    // limits keep the test quick.
    server_.route("GET", "/lrclib" + kSearch, ScriptedResponse::never());
    const LyricsModel model = fetch({milliseconds(2'000), milliseconds(100)});
    EXPECT_EQ(model, LyricsModel::error(
                         "Failed to fetch lyrics: Connection timed out. Please try again."));
}

TEST_F(LrcLibServiceTest, AnUnreachableServiceIsAnError)
{
    // Made directly because fetch() talks to the running server, while here no one listens on the
    // port and the connection itself fails.
    LrcLibService service(
        QStringLiteral("http://127.0.0.1:%1").arg(ScriptedHttpServer::closedPort()),
        "https://orvo.example", {});
    const LyricsModel model = runTask(service.getLyrics("a", "b"));
    EXPECT_EQ(model.status, LyricsStatus::error);
    EXPECT_TRUE(model.errorMessage->startsWith("Failed to fetch lyrics: "));
}
