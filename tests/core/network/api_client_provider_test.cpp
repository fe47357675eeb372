/*
 * Runs the real provider graph for sign-in and API requests against a scripted HTTP server.
 * Logging in obtains a token from the login route, requests made through the graph's client carry
 * it, and a 401 answer has to travel back and end the signed-in state. The second test sends the
 * same flow through failures and searches the log, the error texts and the snack bars for the
 * secrets.
 */
#include "core/async/run_task.h"
#include "core/network/api_client_provider.h"
#include "core/platform/secure_store_provider.h"
#include "core/providers/app_providers.h"
#include "database/app_database_provider.h"
#include "database/database_connection.h"
#include "features/auth/auth_providers.h"
#include "support/fake_secure_store.h"
#include "support/log_capture.h"
#include "support/scripted_http_server.h"
#include "support/snack_bar_recorder.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo;
using namespace std::chrono_literals;
using orvo::testing::FakeSecureStore;
using orvo::testing::ScriptedHttpServer;
using orvo::testing::ScriptedResponse;

namespace {

const QString kToken = "tok-7f3a9c-secret";
const QString kPassword = "hunter2-pass";

// The real graph around a scripted backend: preferences pointing at it, a
// fake keychain, a temporary application directory, an in-memory database.
class SignedInGraphTest : public ::testing::Test {
protected:
    SignedInGraphTest()
    {
        // Written before the graph exists, since the client takes its base URL from these
        // preferences and not from an override of its own.
        prefs_->setValue("settings_api_base_url", server_.baseUrl());
        server_.route("POST", "/api/auth/login",
                      ScriptedResponse::json(200, QJsonObject{{"token", kToken}}));
        // store_ points at the fake's own type, so its override names the SecureStore pointer type
        // to get the conversion.
        graph_ = std::make_unique<graph::ProviderContainer>(std::vector<graph::Override>{
            graph::overrideWithValue(sharedPreferencesProvider, prefs_),
            graph::overrideWithValue<std::shared_ptr<SecureStore>>(secureStoreProvider, store_),
            graph::overrideWithValue(appDirProvider, appDir_.path()),
            graph::overrideWithValue(appDatabaseProvider, std::make_shared<AppDatabase>(
                                                              DatabaseConnection::inMemory()))});
    }
    void signIn()
    {
        // A fatal assertion in a helper ends only the helper, not the test that called it.
        ASSERT_TRUE(runTask(graph_->readNotifier(authStateProvider)->login("ana", kPassword)));
        ASSERT_TRUE(graph_->read(authStateProvider));
    }

    ScriptedHttpServer server_;
    QTemporaryDir dir_;
    QTemporaryDir appDir_;
    // dir_ has to be declared above, because this initialiser already asks it for a path.
    std::shared_ptr<QSettings> prefs_ =
        std::make_shared<QSettings>(dir_.filePath("prefs.ini"), QSettings::IniFormat);
    std::shared_ptr<FakeSecureStore> store_ = std::make_shared<FakeSecureStore>();
    orvo::testing::SnackBarRecorder snacks_;
    // Declared last and so destroyed first, while the server, directories and stores it uses still
    // exist.
    std::unique_ptr<graph::ProviderContainer> graph_;
};

} // namespace

TEST_F(SignedInGraphTest, ClientSendsTheSignedInTokenAndA401SignsOut)
{
    signIn();
    server_.route("GET", "/api/history", ScriptedResponse::json(200, QJsonObject{}));
    server_.route("GET", "/api/recommendations", ScriptedResponse::json(401, QJsonObject{}));
    const auto client = graph_->read(apiClientProvider);
    EXPECT_EQ(client->baseUrl(), server_.baseUrl());
    EXPECT_TRUE(client->hasCache());

    runTask(client->get("/api/history"));
    EXPECT_EQ(server_.requests().last().header("authorization"), "Bearer " + kToken.toUtf8());

    EXPECT_THROW(runTask(client->get("/api/recommendations")), TransportError);
    // The sign-out is not part of the failed request, so its effect is polled for up to 2 seconds.
    EXPECT_TRUE(waitUntil([&] { return !graph_->read(authStateProvider); }, 2s));
    // Clearing the state in memory is not enough; the stored token has to go as well.
    EXPECT_FALSE(store_->values.contains("jwt_token"));
    // Signing out does not rebuild the client.
    EXPECT_EQ(graph_->read(apiClientProvider), client);
}

TEST_F(SignedInGraphTest, NoTokenOrPasswordEverReachesTheLog)
{
    // Installed before signing in, so that the login itself is captured too.
    const LogCapture log;
    signIn();
    server_.route("GET", "/api/history", ScriptedResponse::json(500, QJsonObject{{"echo", "x"}}));
    server_.route("GET", "/api/playlists", ScriptedResponse::json(401, QJsonObject{}));
    const auto client = graph_->read(apiClientProvider);
    QStringList errorTexts;
    for (const QString path : {"/api/history", "/api/playlists"}) {
        try {
            runTask(client->get(path));
        } catch (const TransportError &error) {
            errorTexts.append(error.toString());
            // Sends what() through the log, so it is searched along with toString().
            qWarning() << "request failed:" << error.what();
        }
    }
    EXPECT_TRUE(waitUntil([&] { return !graph_->read(authStateProvider); }, 2s));
    server_.route("POST", "/api/auth/login",
                  ScriptedResponse::json(401, QJsonObject{{"error", "bad"}}));
    // The wrong password contains the real one, so a rejected login that leaks its input is found
    // by the same search.
    EXPECT_FALSE(
        runTask(graph_->readNotifier(authStateProvider)->login("ana", "wrong-" + kPassword)));
    // With an empty log the loop below would prove nothing about logging.
    ASSERT_FALSE(log.lines().isEmpty());
    for (const QString &line : log.lines() + errorTexts + snacks_.messages()) {
        EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
        EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
    }
}
