#include "core/async/run_task.h"
#include "features/spotify/data/spotify_service.h"
#include "features/spotify/domain/spotify_error.h"
#include "spotify_test_support.h"
#include "support/fake_secure_store.h"
#include "support/scripted_http_server.h"

#include <QTcpServer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#ifdef ORVO_STANDIN_BINARY
#include "standin/standin_process.h"
#endif

using namespace orvo;
using namespace std::chrono_literals;
using orvo::testing::browse;
using orvo::testing::BrowserAnswer;
using orvo::testing::FakeSecureStore;
using orvo::testing::ScriptedHttpServer;
using orvo::testing::ScriptedResponse;

namespace {

// The connection closes without an answer.
ScriptedResponse dropped()
{
    ScriptedResponse response;
    response.close = true;
    return response;
}

const QString kClientId = "00112233445566778899aabbccddeeff";
const QString kClientSecret = "ffeeddccbbaa99887766554433221100";

// Runs the task to its end and returns the error's message, or an empty string when it succeeds.
// Exceptions of other types pass through and fail the test.
QString errorOf(QCoro::Task<> task)
{
    try {
        runTask(std::move(task));
    } catch (const SpotifyError &error) {
        return error.message();
    }
    return {};
}

// The loopback server answers while connect waits: nothing else listens.
bool listening(quint16 port)
{
    // Tries to take the port itself: if that fails, something else holds it. The probe gives the
    // port back when it goes out of scope, so asking does not disturb a later connect.
    QTcpServer probe;
    return !probe.listen(QHostAddress::LocalHost, port);
}

} // namespace

#ifdef ORVO_STANDIN_BINARY

class SpotifyConnectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (standin_.port() == 0)
            GTEST_FAIL() << "the stand-in did not start";
    }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(standin_.port()); }

    // Services made here share the fixture's store and port, so a test can look at the store after
    // the service is gone. The browser callback refers to the fixture and must not outlive it.
    std::unique_ptr<SpotifyService> makeService(std::chrono::milliseconds timeout = 30s)
    {
        SpotifySettings settings;
        settings.accountsOrigin = origin() + "/spotify-accounts";
        settings.apiOrigin = origin() + "/spotify-api";
        settings.clientId = kClientId;
        settings.clientSecret = kClientSecret;
        settings.loopbackPort = port_;
        settings.authorizationTimeout = timeout;
        // The URL is recorded even when the browser is said to fail, so opened_ tells whether
        // connect got as far as opening one.
        settings.openBrowser = [this](const QUrl &url) {
            opened_.append(url);
            return browserWorks_;
        };
        return std::make_unique<SpotifyService>(store_, settings);
    }

    // What the accounts service sends the browser back to.
    QUrl approve()
    {
        // The redirect is returned, not followed: the 302 and its target come back to the test,
        // which decides when, or whether, the loopback server gets to see it.
        const BrowserAnswer answer = runTask(browse(opened_.last()));
        EXPECT_EQ(answer.status, 302);
        return answer.location;
    }

    QUrl loopback(const QString &pathAndQuery) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_) + pathAndQuery);
    }

    // Taken from the URL last opened, so it is valid only after connect has run up to the browser
    // step.
    QString state() const
    {
        return QUrlQuery(opened_.last()).queryItemValue("state", QUrl::FullyDecoded);
    }

    StandinProcess standin_{{"--spotify-client-id", kClientId.toStdString(),
                             "--spotify-client-secret", kClientSecret.toStdString()}};
    // A port nobody listens on when the fixture is built. It has to be fixed in advance, because
    // the redirect address is derived from it and the tests call it directly.
    quint16 port_ = ScriptedHttpServer::closedPort();
    std::shared_ptr<FakeSecureStore> store_ = std::make_shared<FakeSecureStore>();
    QList<QUrl> opened_;
    bool browserWorks_ = true;
};

TEST_F(SpotifyConnectTest, FollowingTheRedirectStoresTheToken)
{
    auto service = makeService();
    // The task starts at once and runs up to the wait for the redirect, so the browser URL is
    // already there on the next line although nothing has awaited the task.
    auto connecting = service->connect();
    ASSERT_EQ(opened_.size(), 1);
    const QUrlQuery query(opened_.first());
    EXPECT_EQ(opened_.first().path(), "/spotify-accounts/authorize");
    EXPECT_EQ(query.queryItemValue("client_id"), kClientId);
    EXPECT_EQ(query.queryItemValue("redirect_uri", QUrl::FullyDecoded),
              QStringLiteral("http://127.0.0.1:%1/callback").arg(port_));
    // Form style: the scopes are joined by "+".
    EXPECT_TRUE(opened_.first()
                    .toString(QUrl::FullyEncoded)
                    .contains("scope=playlist-read-private+playlist-read-collaborative+"));
    EXPECT_GE(state().size(), 32);
    EXPECT_EQ(query.queryItemValue("code_challenge_method"), "S256");

    // Two steps of the browser: approve() gets the redirect from the accounts service, then
    // browse() delivers it to the loopback server. The page is answered while connect is still
    // pending; only running the task to its end makes sure the token is stored.
    const BrowserAnswer page = runTask(browse(approve()));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("Spotify Connected!"));
    runTask(std::move(connecting));

    EXPECT_FALSE(store_->values.value(SpotifyService::kTokenKey).isEmpty());
    EXPECT_TRUE(runTask(service->isConnected()));
    EXPECT_FALSE(listening(port_));
}

TEST_F(SpotifyConnectTest, StrayRequestsAreRefusedAndLeaveTheFlowWaiting)
{
    auto service = makeService();
    auto connecting = service->connect();
    // Approved once and kept: the same redirect serves to build the stray requests and, at the
    // end, to finish the flow.
    const QUrl redirect = approve();
    const QString code = QUrlQuery(redirect).queryItemValue("code");

    struct Stray {
        const char *what;
        QString pathAndQuery;
        QByteArray method;
        int status;
    };
    // Each request misses in one respect and is right in the others. The first and the last carry
    // the real code and the real state, so they are refused for their path and their method alone.
    const QList<Stray> strays = {
        {"another path", "/favicon.ico?code=" + code + "&state=" + state(), "GET", 404},
        {"a wrong state", "/callback?code=" + code + "&state=forged", "GET", 400},
        {"no state", "/callback?code=" + code, "GET", 400},
        {"not a GET", "/callback?code=" + code + "&state=" + state(), "POST", 405},
    };
    for (const Stray &stray : strays) {
        const BrowserAnswer answer = runTask(browse(loopback(stray.pathAndQuery), stray.method));
        EXPECT_EQ(answer.status, stray.status) << stray.what;
        EXPECT_TRUE(store_->values.isEmpty()) << stray.what;
        EXPECT_TRUE(listening(port_)) << stray.what;
    }

    // The genuine redirect still works after four refusals, which shows that none of them used up
    // the code or ended the wait.
    EXPECT_EQ(runTask(browse(redirect)).status, 200);
    runTask(std::move(connecting));
    EXPECT_TRUE(store_->values.contains(SpotifyService::kTokenKey));
}

TEST_F(SpotifyConnectTest, DeniedAuthorizationFailsWithoutToken)
{
    auto service = makeService();
    auto connecting = service->connect();
    // The state is the right one here, so this counts as the answer to the running authorization
    // and ends it, unlike the stray requests, which leave it waiting.
    const BrowserAnswer answer =
        runTask(browse(loopback("/callback?error=access_denied&state=" + state())));
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.body, "Authorization failed.");
    EXPECT_EQ(errorOf(std::move(connecting)), "No code found in redirect");
    EXPECT_TRUE(store_->values.isEmpty());
    EXPECT_FALSE(listening(port_));
}

TEST_F(SpotifyConnectTest, ConnectFailsCleanlyBeforeAnyRedirect)
{
    {
        SCOPED_TRACE("port taken");
        // Holds the port for the length of this block; its destructor frees it for the blocks that
        // follow.
        QTcpServer squatter;
        ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, port_));
        // The temporary service lives until the end of the full expression, so it is still there
        // while errorOf runs the task.
        const QString error = errorOf(makeService()->connect());
        EXPECT_TRUE(error.contains(QStringLiteral("Port %1").arg(port_))) << error.toStdString();
        EXPECT_TRUE(error.contains("already in use")) << error.toStdString();
        // The port is claimed before the browser is opened. The other way round, the user could
        // approve with nobody there to receive the redirect.
        EXPECT_TRUE(opened_.isEmpty());
    }
    {
        SCOPED_TRACE("no browser");
        browserWorks_ = false;
        EXPECT_EQ(errorOf(makeService()->connect()), "Could not launch browser");
        EXPECT_FALSE(listening(port_));
        browserWorks_ = true;
    }
    {
        SCOPED_TRACE("no redirect in time");
        // Nobody answers, so the 20 ms limit ends the wait in place of the default 30 s.
        const QString error = errorOf(makeService(20ms)->connect());
        EXPECT_TRUE(error.contains("timed out")) << error.toStdString();
        EXPECT_FALSE(listening(port_));
    }
    EXPECT_TRUE(store_->values.isEmpty());
}

TEST_F(SpotifyConnectTest, CallbackCodeNeedsTheRunningAuthorizationsState)
{
    auto service = makeService();
    // No authorization is running yet, so there is no state to compare with and any state is
    // refused.
    EXPECT_TRUE(errorOf(service->completeCallback("code", "any", origin() + "/callback"))
                    .startsWith("Failed to exchange token: "));

    auto connecting = service->connect();
    const QString code = QUrlQuery(approve()).queryItemValue("code");
    // The code is genuine and an authorization is running; the state alone is wrong, and that is
    // enough to refuse the exchange.
    EXPECT_TRUE(errorOf(service->completeCallback(code, "forged", origin() + "/callback"))
                    .startsWith("Failed to exchange token: "));
    EXPECT_TRUE(store_->values.isEmpty());
    // Ends the flow still waiting on the loopback port, so that the task can be run to its end
    // instead of staying pending until the time limit.
    EXPECT_EQ(runTask(browse(loopback("/callback?error=x&state=" + state()))).status, 400);
    EXPECT_FALSE(errorOf(std::move(connecting)).isEmpty());
}

#endif

// The token endpoint's answers, scripted.
class SpotifyTokenExchangeTest : public ::testing::Test {
protected:
    SpotifyService service()
    {
        SpotifySettings settings;
        settings.accountsOrigin = server_.baseUrl();
        settings.apiOrigin = server_.baseUrl();
        settings.clientId = kClientId;
        settings.clientSecret = kClientSecret;
        return SpotifyService(store_, settings);
    }

    ScriptedHttpServer server_;
    std::shared_ptr<FakeSecureStore> store_ = std::make_shared<FakeSecureStore>();
};

TEST_F(SpotifyTokenExchangeTest, SendsTheCodeWithBasicCredentials)
{
    server_.route("POST", "/api/token",
                  ScriptedResponse::json(200, QJsonObject{{"access_token", "tok"}}));
    auto spotify = service();
    runTask(spotify.exchangeCodeForToken("the code", "http://127.0.0.1:8080/callback", "verifier"));
    EXPECT_EQ(store_->values.value(SpotifyService::kTokenKey), "tok");
    const auto &request = server_.requests().first();
    // HTTP Basic authentication: the id and the secret are joined by a colon, then encoded as
    // Base64.
    EXPECT_EQ(request.header("Authorization"),
              "Basic " + (kClientId + ":" + kClientSecret).toUtf8().toBase64());
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    const QUrlQuery form(QString::fromUtf8(request.body));
    EXPECT_EQ(form.queryItemValue("grant_type"), "authorization_code");
    // QUrlQuery leaves "+" as it is, while form encoding uses it for a space. The replacement
    // accepts the space in "the code" in either form, "+" or "%20".
    EXPECT_EQ(form.queryItemValue("code").replace('+', ' '), "the code");
    EXPECT_EQ(form.queryItemValue("redirect_uri", QUrl::FullyDecoded),
              "http://127.0.0.1:8080/callback");
    EXPECT_EQ(form.queryItemValue("code_verifier"), "verifier");
}

TEST_F(SpotifyTokenExchangeTest, FailuresStoreNothing)
{
    struct Case {
        const char *what;
        ScriptedResponse response;
    };
    const QList<Case> cases = {
        {"no access_token", ScriptedResponse::json(200, QJsonObject{{"token_type", "Bearer"}})},
        {"empty access_token", ScriptedResponse::json(200, QJsonObject{{"access_token", ""}})},
        {"not JSON", ScriptedResponse::text(200, "<html>")},
        {"refused", ScriptedResponse::json(400, QJsonObject{{"error", "invalid_grant"}})},
        {"dropped", dropped()},
    };
    for (const Case &c : cases) {
        // Routing the same path again puts the next answer in place of the one before, so one
        // server serves all cases.
        server_.route("POST", "/api/token", c.response);
        auto spotify = service();
        const QString error = errorOf(spotify.exchangeCodeForToken("c", "http://x/callback"));
        EXPECT_TRUE(error.startsWith("Failed to exchange token: ")) << c.what;
        EXPECT_TRUE(store_->values.isEmpty()) << c.what;
    }
    // The secret never shows in the text a screen would display.
    server_.route("POST", "/api/token", ScriptedResponse::json(401, QJsonObject{}));
    auto spotify = service();
    EXPECT_FALSE(
        errorOf(spotify.exchangeCodeForToken("c", "http://x/callback")).contains(kClientSecret));
}
