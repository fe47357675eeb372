/*
 * Sends requests through an ApiClient to a scripted local HTTP server, then checks the parsed
 * answer or the error, what reached the server, and which snack bars appeared. The fixture's
 * server, cache directory, token and sign-out counter are shared state: clients from makeClient
 * read the token and raise the counter through callbacks. runTask blocks until a request is done,
 * so its outcome can be checked on the next line, but a sign-out may lag and is waited for. Routes
 * go in before the request that needs them, and a later route for the same method and path
 * replaces the earlier one. Each test gets a new fixture, while loops inside a test reset what
 * their last pass changed.
 */
#include "core/async/async.h"
#include "core/async/async_event.h"
#include "core/async/run_task.h"
#include "core/network/api_client.h"
#include "core/network/response_cache.h"
#include "support/scripted_http_server.h"
#include "support/snack_bar_recorder.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo;
using namespace std::chrono_literals;
using orvo::testing::ScriptedHttpServer;
using orvo::testing::ScriptedResponse;
using orvo::testing::SnackBarRecorder;

namespace {

// Default body of the helpers below, so a result equal to kBody shows that the scripted or stored
// answer came through unchanged.
const QJsonObject kBody{{"items", QJsonArray{1, 2}}};

// With "max-age=600" the entry stays fresh for ten minutes, far longer than a test runs, so a
// repeated GET can be answered from the store.
ScriptedResponse cacheable(const QByteArray &cacheControl, const QJsonValue &body = kBody)
{
    return ScriptedResponse::json(200, body, {{"Cache-Control", cacheControl}});
}

// Stored, but stale at once: every later GET goes to the server.
ScriptedResponse stale(const QJsonValue &body = kBody)
{
    // A past Expires makes the entry stale on arrival. It works because no max-age stands beside
    // it: under HTTP caching rules max-age would win over Expires.
    return ScriptedResponse::json(200, body, {{"Expires", "Thu, 01 Jan 2004 00:00:00 GMT"}});
}

// The callbacks given to clients capture the fixture, so a client must not outlive it. The tests
// keep their clients in local variables, which are gone before the fixture is destroyed.
class ApiClientTest : public ::testing::Test {
protected:
    // An empty cacheRoot gives a client without a store, and an empty baseUrl means the scripted
    // server.
    std::shared_ptr<ApiClient>
    makeClient(QString cacheRoot, ApiClient::Timeouts timeouts = {2s, 2s}, QString baseUrl = {})
    {
        auto client =
            ApiClient::create(baseUrl.isEmpty() ? server_.baseUrl() : baseUrl, cacheRoot, timeouts);
        // Reads token_ when a request asks for it, not when the client is built, so a test can
        // change the token between two requests of one client.
        client->setTokenSource(
            [this]() -> QCoro::Task<std::optional<QString>> { co_return token_; });
        // The co_return makes this lambda a coroutine; without it there would be no Task to
        // return.
        client->setOnUnauthorised([this]() -> QCoro::Task<> {
            ++signOuts_;
            co_return;
        });
        return client;
    }
    // Every call builds a new client over the same directory, so a second client in a test sees
    // what the first one stored.
    std::shared_ptr<ApiClient> cachedClient() { return makeClient(appDir_.path()); }

    // Runs a request expected to fail and returns its error.
    TransportError failure(QCoro::Task<QJsonValue> request)
    {
        // Only a TransportError counts as the expected failure. Another exception type leaves this
        // function and fails the test through gtest.
        try {
            runTask(std::move(request));
        } catch (const TransportError &error) {
            return error;
        }
        // ADD_FAILURE records the failure but does not stop the test, so a placeholder error still
        // has to be returned for the caller's checks.
        ADD_FAILURE() << "the request did not fail with a TransportError";
        return TransportError(TransportErrorKind::unknown, {}, std::nullopt, {});
    }

    ScriptedHttpServer server_;
    QTemporaryDir appDir_;
    SnackBarRecorder snacks_;
    std::optional<QString> token_;
    int signOuts_ = 0;
};

} // namespace

TEST_F(ApiClientTest, BearerTokenOnlyWhenThereIsOne)
{
    server_.route("GET", "/api/me", ScriptedResponse::json(200, kBody));
    const struct {
        const char *name;
        std::optional<QString> token;
        // Empty here means that no Authorization header may be sent at all.
        QByteArray header;
    } cases[] = {{"token", QString("abc.def"), "Bearer abc.def"},
                 {"empty token", QString(""), {}},
                 {"no token", std::nullopt, {}}};
    auto client = makeClient({});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        token_ = c.token;
        runTask(client->get("/api/me"));
        EXPECT_EQ(server_.requests().last().header("authorization"), c.header);
        // Checked apart from the value, because a header sent with an empty value would also
        // compare equal to an empty QByteArray.
        EXPECT_EQ(server_.requests().last().hasHeader("authorization"), !c.header.isEmpty());
    }
    // Created without a token source or a sign-out callback: both are optional, and a request must
    // work without them.
    auto bare = ApiClient::create(server_.baseUrl(), {});
    runTask(bare->get("/api/me"));
    EXPECT_FALSE(server_.requests().last().hasHeader("authorization"));
}

TEST_F(ApiClientTest, MethodsBodiesAndQueries)
{
    server_.route("POST", "/api/playlists", ScriptedResponse::json(201, QJsonObject{{"id", "p1"}}));
    server_.route("PUT", "/api/playlists/p1", ScriptedResponse::json(200, QJsonObject{}));
    server_.route("DELETE", "/api/playlists/p1", ScriptedResponse::text(204, {}));
    server_.route("GET", "/api/search", ScriptedResponse::json(200, QJsonArray{}));
    auto client = makeClient({});

    EXPECT_EQ(runTask(client->post<QJsonObject>("/api/playlists", QJsonObject{{"name", "Mix"}})),
              (QJsonObject{{"id", "p1"}}));
    EXPECT_EQ(server_.requests().last().json(), QJsonValue(QJsonObject{{"name", "Mix"}}));
    runTask(client->post("/api/playlists",
                         OrderedJson::object({{"name", "Mix"}, {"description", "x"}})));
    // Compares the raw bytes, as the order of keys matters here. A QJsonObject sorts its keys and
    // would put "description" before "name".
    EXPECT_EQ(server_.requests().last().body, R"({"name":"Mix","description":"x"})");
    runTask(client->put("/api/playlists/p1", QJsonArray{"a", "b"}));
    EXPECT_EQ(server_.requests().last().json(), QJsonValue(QJsonArray{"a", "b"}));
    EXPECT_TRUE(runTask(client->del("/api/playlists/p1")).isNull());
    EXPECT_TRUE(server_.requests().last().body.isEmpty());

    // The value holds characters with a meaning in a query. Left unescaped, the & would end q at
    // "a+b c" and start a second parameter d.
    runTask(client->get("/api/search", {{"q", "a+b c&d=é"}, {"limit", 20}}));
    EXPECT_EQ(server_.requests().last().query.queryItemValue("q", QUrl::FullyDecoded), "a+b c&d=é");
    EXPECT_EQ(server_.requests().last().query.queryItemValue("limit"), "20");
}

TEST_F(ApiClientTest, BodyShapeIsChecked)
{
    server_.route("GET", "/api/empty", ScriptedResponse::text(204, {}));
    server_.route("GET", "/api/object", ScriptedResponse::json(200, kBody));
    auto client = makeClient({});
    // A 204 has no body and is read as null, which is not an object. The mismatch is a
    // JsonTypeError, not a TransportError, so failure() would not catch it.
    EXPECT_THROW(runTask(client->get<QJsonObject>("/api/empty")), JsonTypeError);
    EXPECT_THROW(runTask(client->get<QJsonArray>("/api/object")), JsonTypeError);
    EXPECT_EQ(runTask(client->get<QJsonObject>("/api/object")), kBody);
}

TEST_F(ApiClientTest, BodyThatIsNotJsonIsABadResponse)
{
    // Status and content type both promise JSON, so only parsing the body can reveal the problem.
    server_.route("GET", "/api/html",
                  ScriptedResponse::text(200, "<html>oops</html>", "application/json"));
    auto client = cachedClient();
    const auto error = failure(client->get("/api/html"));
    EXPECT_EQ(error.kind(), TransportErrorKind::badResponse);
    EXPECT_EQ(error.message(), ApiClient::invalidBodyText());
    EXPECT_EQ(error.statusCode(), 200);
    // The unparsed text stays available as a string in the error's response.
    EXPECT_EQ(error.response()->data.toString(), "<html>oops</html>");
    EXPECT_TRUE(snacks_.messages().isEmpty());
}

TEST_F(ApiClientTest, ErrorTableForAnswers)
{
    // text is the message inside the error, snackBar what the user is shown, with nullptr for
    // nothing. Statuses without a sentence of their own get the generic one with their number, as
    // 422 does.
    const struct {
        int status;
        const char *text;
        const char *snackBar;
        int signOuts;
    } cases[] = {
        {404, "Resource not found.", nullptr, 0},
        {429, "Too many requests. Please wait.", nullptr, 0},
        {422, "Request failed (HTTP 422).", nullptr, 0},
        {401, "Request failed (HTTP 401).", nullptr, 1},
        {403, "Request failed (HTTP 403).", nullptr, 0},
        {500, "Server error. Please try again later.", "Erreur serveur (500).", 0},
        {503, "Server error. Please try again later.", "Erreur serveur (503).", 0},
    };
    auto client = cachedClient();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        snacks_.clear();
        // The 401 row leaves the counter at 1; without this reset the 403 row, which expects 0,
        // would fail.
        signOuts_ = 0;
        const QString path = QStringLiteral("/api/status/%1").arg(c.status);
        server_.route("POST", path,
                      ScriptedResponse::json(c.status, QJsonObject{{"detail", "why"}}));
        const auto error = failure(client->post(path, QJsonObject{}));
        EXPECT_EQ(error.kind(), TransportErrorKind::badResponse);
        EXPECT_EQ(error.message(), c.text);
        EXPECT_EQ(error.statusCode(), c.status);
        EXPECT_EQ(error.response()->data, QJsonValue(QJsonObject{{"detail", "why"}}));
        EXPECT_EQ(error.request().method, "POST");
        EXPECT_EQ(error.request().url.path(), path);
        EXPECT_EQ(error.toString(), QStringLiteral("TransportError [bad response]: ") + c.text);
        EXPECT_EQ(snacks_.messages(), c.snackBar ? QStringList{c.snackBar} : QStringList{});
        // The error can arrive before the sign-out has run, hence the wait. ASSERT ends the table
        // here, so that a late sign-out is not counted in the next row.
        ASSERT_TRUE(waitUntil([&] { return signOuts_ == c.signOuts; }, 1s));
    }
}

TEST_F(ApiClientTest, ErrorTableForTransportFailures)
{
    // The server takes the request but does not answer, which ends in a receive timeout rather
    // than a connection error.
    server_.route("GET", "/api/slow", ScriptedResponse::never());
    // Short timeouts keep the test from waiting out the two-second default.
    auto timingOut = makeClient({}, {200ms, 200ms});
    const auto timeout = failure(timingOut->get("/api/slow"));
    EXPECT_EQ(timeout.kind(), TransportErrorKind::receiveTimeout);
    EXPECT_EQ(timeout.message(), "Connection timed out. Please try again.");
    EXPECT_FALSE(timeout.response());
    EXPECT_EQ(snacks_.messages(), QStringList{"Délai d'attente dépassé."});

    snacks_.clear();
    // Nothing listens on this port, so the connection is refused. The client has no store, so the
    // error reaches the caller and the snack bar.
    auto refused = makeClient(
        {}, {2s, 2s}, QStringLiteral("http://127.0.0.1:%1").arg(ScriptedHttpServer::closedPort()));
    const auto offline = failure(refused->get("/api/x"));
    EXPECT_EQ(offline.kind(), TransportErrorKind::connectionError);
    EXPECT_EQ(offline.message(), "No internet connection. Check your network settings.");
    EXPECT_EQ(snacks_.messages(), QStringList{"Pas de connexion internet."});
}

TEST_F(ApiClientTest, ErrorTableTexts)
{
    using K = TransportErrorKind;
    // Resolved directly, without a request: a plain HTTP server cannot provoke a certificate
    // failure, for example.
    EXPECT_EQ(TransportError::resolve(K::sendTimeout, {}).text,
              "Connection timed out. Please try again.");
    EXPECT_EQ(TransportError::resolve(K::badCertificate, {}).text, "Invalid SSL certificate.");
    EXPECT_TRUE(TransportError::resolve(K::badCertificate, {}).snackBar.isEmpty());
    EXPECT_EQ(TransportError::resolve(K::cancelled, {}).text, "Request was cancelled.");
    // For an unknown kind the detail passed in becomes the text; the generic sentence is used when
    // there is none.
    EXPECT_EQ(TransportError::resolve(K::unknown, {}, "socket gone").text, "socket gone");
    EXPECT_EQ(TransportError::resolve(K::unknown, {}).text, "An unexpected error occurred.");
}

TEST_F(ApiClientTest, SignOutOn401IsStartedNotAwaited)
{
    server_.route("GET", "/api/history", ScriptedResponse::json(401, QJsonObject{}));
    AsyncEvent release;
    bool started = false;
    bool finished = false;
    auto client = makeClient({});
    // Stays suspended until release fires, which happens only after the request has returned. If
    // the client awaited the sign-out, the request below could not finish.
    client->setOnUnauthorised([&]() -> QCoro::Task<> {
        started = true;
        co_await release;
        finished = true;
    });
    const auto error = failure(client->get("/api/history"));
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_TRUE(started);
    EXPECT_FALSE(finished); // the request failed while the sign-out was still running
    release.fire();
    // Also keeps the locals captured by reference alive until the coroutine has made its last use
    // of them.
    EXPECT_TRUE(waitUntil([&] { return finished; }, 1s));
}

TEST_F(ApiClientTest, FreshEntryIsServedWithoutARequest)
{
    server_.route("GET", "/api/recommendations", cacheable("max-age=600"));
    auto client = cachedClient();
    EXPECT_EQ(runTask(client->get("/api/recommendations")), QJsonValue(kBody));
    EXPECT_EQ(runTask(client->get("/api/recommendations")), QJsonValue(kBody));
    // Two reads but one request: the second answer came from the store.
    EXPECT_EQ(server_.count("GET", "/api/recommendations"), 1);
    // The key includes the query.
    runTask(client->get("/api/recommendations", {{"limit", 5}}));
    EXPECT_EQ(server_.count("GET", "/api/recommendations"), 2);
}

TEST_F(ApiClientTest, StaleEntryIsRevalidated)
{
    server_.route("GET", "/api/playlists", [](const orvo::testing::RecordedRequest &request) {
        // The 304 is sent only if the client presents the stored ETag, and it has no body. The
        // kBody returned by the second GET must therefore come from the store.
        if (request.header("if-none-match") == "\"v1\"")
            return ScriptedResponse::text(304, {}).withHeader("ETag", "\"v1\"");
        // Stale, so that the second GET asks the server again instead of using the entry as it is.
        return stale().withHeader("ETag", "\"v1\"");
    });
    auto client = cachedClient();
    runTask(client->get("/api/playlists"));
    EXPECT_EQ(runTask(client->get("/api/playlists")), QJsonValue(kBody));
    // ASSERT, because the header check below means something only if a second request was made.
    ASSERT_EQ(server_.count("GET", "/api/playlists"), 2);
    EXPECT_EQ(server_.requests().last().header("if-none-match"), "\"v1\"");
}

TEST_F(ApiClientTest, ConnectionErrorIsAnsweredFromTheStoreSilently)
{
    server_.route("GET", "/api/history", stale());
    // The request now carries an Authorization header, which must not keep its answer from being
    // stored.
    token_ = "t";
    auto client = cachedClient();
    runTask(client->get("/api/history"));
    // Stopped only after the first GET has filled the store; the next one cannot connect and falls
    // back to the entry.
    server_.stop();
    EXPECT_EQ(runTask(client->get("/api/history")), QJsonValue(kBody));
    EXPECT_TRUE(snacks_.messages().isEmpty());
    EXPECT_EQ(signOuts_, 0);
    // A later client over the same directory finds the entry too.
    EXPECT_EQ(runTask(cachedClient()->get("/api/history")), QJsonValue(kBody));
}

TEST_F(ApiClientTest, ServerErrorIsAnsweredFromTheStoreWithRefreshedHeaders)
{
    // The 500 has an empty object as its body and a max-age among its headers, so the test can
    // tell which part of it is used: the headers, not the body.
    server_.routeSequence(
        "GET", "/api/context_radio",
        {stale(), ScriptedResponse::json(500, QJsonObject{}, {{"Cache-Control", "max-age=600"}})});
    auto client = cachedClient();
    runTask(client->get("/api/context_radio"));
    EXPECT_EQ(runTask(client->get("/api/context_radio")), QJsonValue(kBody));
    EXPECT_TRUE(snacks_.messages().isEmpty());
    // Counted here: Qt now and then sends the failed request twice on its
    // connection, which is not what this test is about.
    const int requests = server_.count("GET", "/api/context_radio");
    // The failed answer's max-age now governs the stored entry: fresh, no request.
    EXPECT_EQ(runTask(client->get("/api/context_radio")), QJsonValue(kBody));
    // Had the max-age not been taken over, the entry would still be stale from its old Expires and
    // this count would have grown.
    EXPECT_EQ(server_.count("GET", "/api/context_radio"), requests);
}

TEST_F(ApiClientTest, UnauthorisedAndForbiddenAreNeverAnsweredFromTheStore)
{
    for (const int status : {401, 403}) {
        SCOPED_TRACE(status);
        signOuts_ = 0;
        // One path per status, so that the entry stored in the first pass cannot play a part in
        // the second.
        const QString path = QStringLiteral("/api/private/%1").arg(status);
        server_.routeSequence("GET", path,
                              {stale(), ScriptedResponse::json(status, QJsonObject{})});
        auto client = cachedClient();
        runTask(client->get(path));
        // A stored answer exists for this path, yet the error comes through. With a 500 in its
        // place the stored body would be returned.
        EXPECT_EQ(failure(client->get(path)).statusCode(), status);
        EXPECT_TRUE(waitUntil([&] { return signOuts_ == (status == 401 ? 1 : 0); }, 1s));
    }
}

TEST_F(ApiClientTest, PostIsNeverStored)
{
    // The headers of the first answer allow storing it for ten minutes, so it is the method alone
    // that must keep it out of the store.
    server_.routeSequence("POST", "/api/history",
                          {cacheable("max-age=600", QJsonObject{{"posted", true}}),
                           ScriptedResponse::json(503, QJsonObject{})});
    // An array, so it cannot be confused with the object that the POST returned.
    server_.route("GET", "/api/history", ScriptedResponse::json(200, QJsonArray{}));
    auto client = cachedClient();
    runTask(client->post("/api/history", QJsonObject{{"track_id", "t"}}));
    // The store is keyed by address: a stored POST answer would come back
    // for the GET of the same path.
    EXPECT_EQ(runTask(client->get("/api/history")), QJsonValue(QJsonArray{}));
    EXPECT_EQ(server_.count("GET", "/api/history"), 1);

    // Takes the second scripted answer. A failed POST reports its error and shows the snack bar
    // instead of falling back to the store.
    const auto error = failure(client->post("/api/history", QJsonObject{{"track_id", "t"}}));
    EXPECT_EQ(error.message(), "Server error. Please try again later.");
    EXPECT_EQ(snacks_.messages(), QStringList{"Erreur serveur (503)."});
    EXPECT_EQ(server_.count("POST", "/api/history"), 2);
}

TEST_F(ApiClientTest, EmptyDirectoryMeansNoCache)
{
    // This answer would be reused if there were a store, so two requests below prove that there is
    // none.
    server_.route("GET", "/api/search", cacheable("max-age=600"));
    auto client = makeClient({});
    EXPECT_FALSE(client->hasCache());
    runTask(client->get("/api/search"));
    runTask(client->get("/api/search"));
    EXPECT_EQ(server_.count("GET", "/api/search"), 2);
}

TEST_F(ApiClientTest, ChangesLeaveTheStoredAnswerOfTheSameAddress)
{
    server_.route("GET", "/api/history", stale());
    // HTTP caches commonly drop the entry of an address after a successful change to it. This
    // client keeps it, and each of the three methods is tried before going offline.
    for (const QByteArray method : {"POST", "PUT", "DELETE"})
        server_.route(method, "/api/history", ScriptedResponse::json(200, QJsonObject{}));
    auto client = cachedClient();
    runTask(client->get("/api/history"));
    runTask(client->post("/api/history", QJsonObject{{"track_id", "t"}}));
    runTask(client->put("/api/history", QJsonObject{{"track_id", "t"}}));
    runTask(client->del("/api/history"));
    // Offline afterwards: the listening history is still there.
    server_.stop();
    EXPECT_EQ(runTask(client->get("/api/history")), QJsonValue(kBody));
    EXPECT_TRUE(snacks_.messages().isEmpty());
}

TEST_F(ApiClientTest, EmptyBodiesAndByteOrderMarksOfSuccessfulAnswers)
{
    // A successful answer with nothing left after a leading byte-order mark and white space is
    // null rather than an invalid body. A mark before real JSON is skipped: the GET row still
    // yields kBody.
    const struct {
        const char *name;
        QByteArray method;
        ScriptedResponse answer;
        QJsonValue body;
    } cases[] = {
        {"204 to a DELETE", "DELETE", ScriptedResponse::text(204, {}), QJsonValue::Null},
        {"204 to a PUT", "PUT", ScriptedResponse::text(204, {}, "application/json"),
         QJsonValue::Null},
        {"200 without a body", "POST", ScriptedResponse::text(200, {}, "application/json"),
         QJsonValue::Null},
        {"200 with only white space", "POST", ScriptedResponse::text(200, "\r\n"),
         QJsonValue::Null},
        {"byte-order mark before an object", "GET",
         ScriptedResponse::text(200, "\xEF\xBB\xBF{\"items\":[1,2]}", "application/json"), kBody},
        {"byte-order mark alone", "POST", ScriptedResponse::text(201, "\xEF\xBB\xBF"),
         QJsonValue::Null},
    };
    auto client = cachedClient();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one path, and each replaces the route of its method. The single GET row
        // has no earlier GET whose stored answer could stand in.
        server_.route(c.method, "/api/change", c.answer);
        QCoro::Task<QJsonValue> request = c.method == "GET"    ? client->get("/api/change")
                                          : c.method == "POST" ? client->post("/api/change", {})
                                          : c.method == "PUT"  ? client->put("/api/change", {})
                                                               : client->del("/api/change");
        // Moved, because a QCoro::Task cannot be copied.
        EXPECT_EQ(runTask(std::move(request)), c.body);
    }
    EXPECT_TRUE(snacks_.messages().isEmpty());
}

TEST_F(ApiClientTest, AnswersInFlightWhenTheStoreIsClearedAreDropped)
{
    auto client = cachedClient();
    // The sign-out happens while the server is still answering.
    server_.route("GET", "/api/playlists", [this](const orvo::testing::RecordedRequest &) {
        // Runs inside the handler, so the store is cleared after the request has left and before
        // its answer exists. It works on the directory, not through the client, which has to
        // notice the change itself.
        ResponseCache::clearDirectory(ResponseCache::directoryUnder(appDir_.path()));
        return cacheable("max-age=600");
    });
    // The server answered 200, but the caller gets a cancelled error instead of data from before
    // the clearing.
    EXPECT_EQ(failure(client->get("/api/playlists")).kind(), TransportErrorKind::cancelled);

    // Nothing of the old account's answer was stored: the next read asks.
    server_.route("GET", "/api/playlists", cacheable("max-age=600", QJsonArray{}));
    // The empty array differs from the kBody sent first, so a leftover entry would show up here.
    EXPECT_EQ(runTask(client->get("/api/playlists")), QJsonValue(QJsonArray{}));
    EXPECT_EQ(server_.count("GET", "/api/playlists"), 2);
}
