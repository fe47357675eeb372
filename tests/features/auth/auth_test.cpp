/*
 * Runs sign-in, registration and sign-out against a scripted local HTTP server and a fake secure
 * store. Some tests call AuthRepository directly, the others go through the notifier of
 * authStateProvider in a provider graph. Both meet in the store, where the key "jwt_token" decides
 * whether somebody is signed in. runTask drives a coroutine to its end, while waitUntil is used
 * for state that the graph sets by itself a little later.
 */
#include "core/async/async.h"
#include "core/async/run_task.h"
#include "core/network/response_cache.h"
#include "core/platform/secure_store_provider.h"
#include "core/providers/app_providers.h"
#include "core/providers/settings_providers.h"
#include "database/app_database_provider.h"
#include "database/database_connection.h"
#include "database/playlist_dao.h"
#include "features/auth/auth_providers.h"
#include "features/auth/data/account_data_cleanup.h"
#include "features/auth/data/auth_repository.h"
#include "support/fake_secure_store.h"
#include "support/log_capture.h"
#include "support/scripted_http_server.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo;
using orvo::testing::FakeSecureStore;
using orvo::testing::ScriptedHttpServer;
using orvo::testing::ScriptedResponse;

namespace {

const QString kLogin = "/api/auth/login";
const QString kRegister = "/api/auth/register";

// The token is a QJsonValue, not a string, so that a row can send a number where the client
// expects text.
ScriptedResponse tokenAnswer(int status, const QJsonValue &token)
{
    return ScriptedResponse::json(status, QJsonObject{{"token", token}});
}

// GoogleTest builds a new fixture for each test, so the server, preferences, store and directories
// are shared within one test but not between tests.
class AuthTest : public ::testing::Test {
protected:
    // The body runs after all members are initialised, so server_ already knows its address and
    // prefs_ exists.
    AuthTest() { prefs_->setValue("settings_api_base_url", server_.baseUrl()); }

    // Each call makes its own AppDatabase, while the preferences, the store and the application
    // directory are the fixture's. A second graph in the same test therefore finds the same token;
    // a test that needs the same playlists too must pass one database to both.
    std::unique_ptr<graph::ProviderContainer> makeGraph(std::vector<graph::Override> extra = {})
    {
        std::vector<graph::Override> overrides{
            graph::overrideWithValue(sharedPreferencesProvider, prefs_),
            graph::overrideWithValue<std::shared_ptr<SecureStore>>(secureStoreProvider, store_),
            graph::overrideWithValue(appDirProvider, appDir_.path()),
            graph::overrideWithValue(appDatabaseProvider, std::make_shared<AppDatabase>(
                                                              DatabaseConnection::inMemory()))};
        overrides.insert(overrides.end(), extra.begin(), extra.end());
        return std::make_unique<graph::ProviderContainer>(std::move(overrides));
    }
    // The repository writes into store_, which is why a test can look for the saved token in
    // store_->values.
    AuthRepository repository() { return AuthRepository(server_.baseUrl(), store_); }

    ScriptedHttpServer server_;
    // Must stay above prefs_: members are initialised in this order and destroyed in the reverse,
    // so the directory exists before the settings file is opened and is deleted after it is
    // closed.
    QTemporaryDir dir_;
    QTemporaryDir appDir_;
    std::shared_ptr<QSettings> prefs_ =
        std::make_shared<QSettings>(dir_.filePath("prefs.ini"), QSettings::IniFormat);
    std::shared_ptr<FakeSecureStore> store_ = std::make_shared<FakeSecureStore>();
};

} // namespace

TEST_F(AuthTest, LoginSucceedsOnlyFor200WithAStringToken)
{
    // `ok` is both the expected return value and whether a token must be in the store afterwards;
    // a success without a saved token, or the reverse, fails the row.
    const struct {
        const char *name;
        ScriptedResponse answer;
        bool ok;
    } cases[] = {
        {"200 with token", tokenAnswer(200, "tok-1"), true},
        {"200 without token", ScriptedResponse::json(200, QJsonObject{{"user", "u"}}), false},
        {"200 with numeric token", tokenAnswer(200, 5), false},
        {"200 with a body that is not JSON", ScriptedResponse::text(200, "<html>"), false},
        {"200 with a byte-order mark",
         ScriptedResponse::text(200, "\xEF\xBB\xBF{\"token\":\"tok-1\"}", "application/json"),
         true},
        {"201 with token", tokenAnswer(201, "tok-1"), false},
        {"401", ScriptedResponse::json(401, QJsonObject{{"error", "bad"}}), false},
        {"500", ScriptedResponse::text(500, "boom"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the token saved by the first row would still be there in the second, which
        // expects none.
        store_->values.clear();
        server_.route("POST", kLogin, c.answer);
        auto repo = repository();
        EXPECT_EQ(runTask(repo.login("ana", "pw d")), c.ok);
        EXPECT_EQ(store_->values.contains("jwt_token"), c.ok);
    }
    // The body's keys in the documented order, not Qt's sorted one.
    EXPECT_EQ(server_.requests().last().body, R"({"username":"ana","password":"pw d"})");
    // Each row sends the same credentials, so looking at the request of the last row is enough.
    EXPECT_EQ(server_.requests().last().header("content-type"), "application/json");
    EXPECT_FALSE(server_.requests().last().hasHeader("authorization"));
}

TEST_F(AuthTest, LoginNeverThrowsAndLogsWithoutTheSecrets)
{
    LogCapture log;
    // No one listens on this port, so the request fails without any HTTP status, a path that the
    // table above does not reach.
    AuthRepository unreachable(
        QStringLiteral("http://127.0.0.1:%1").arg(ScriptedHttpServer::closedPort()), store_);
    EXPECT_FALSE(runTask(unreachable.login("a", "pass-word")));

    server_.route("POST", kLogin, tokenAnswer(200, "tok-secret"));
    // Here the backend accepts the login and only saving the token fails. That has to come out as
    // false as well, not as an exception.
    store_->failWith = "keychain locked";
    auto repo = repository();
    EXPECT_FALSE(runTask(repo.login("a", "pass-word")));

    const QStringList lines = log.linesIn("orvo.auth");
    // One line for each of the two failed logins. The count also gives the loop below its meaning:
    // with no lines it would pass without checking anything.
    ASSERT_EQ(lines.size(), 2);
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains("pass-word")) << line.toStdString();
        EXPECT_FALSE(line.contains("tok-secret")) << line.toStdString();
    }
}

TEST_F(AuthTest, RegistrationOutcomes)
{
    const struct {
        const char *name;
        ScriptedResponse registerAnswer;
        ScriptedResponse loginAnswer;
        RegistrationResult result;
        // The number of login requests that must follow the registration: one after a 201, none
        // after any other status in the table.
        int logins;
    } cases[] = {
        {"201 then login", ScriptedResponse::json(201, QJsonObject{}), tokenAnswer(200, "t"),
         RegistrationResult::signedIn, 1},
        {"201 then failing login", ScriptedResponse::json(201, QJsonObject{}),
         tokenAnswer(401, "t"), RegistrationResult::createdNotSignedIn, 1},
        {"200 is a failure", ScriptedResponse::json(200, QJsonObject{}), tokenAnswer(200, "t"),
         RegistrationResult::rejected, 0},
        {"409 taken", ScriptedResponse::json(409, QJsonObject{}), tokenAnswer(200, "t"),
         RegistrationResult::rejected, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The server keeps its requests across rows; without this the second row would count two
        // logins instead of one.
        server_.clearRequests();
        store_->values.clear();
        server_.route("POST", kRegister, c.registerAnswer);
        // The rejected rows also get a login answer with a valid token, so a login sent by mistake
        // would succeed and show up in both the count and the store.
        server_.route("POST", kLogin, c.loginAnswer);
        auto repo = repository();
        EXPECT_EQ(runTask(repo.registerAccount("new", "pw")), c.result);
        EXPECT_EQ(server_.count("POST", kLogin), c.logins);
        EXPECT_EQ(store_->values.contains("jwt_token"), c.result == RegistrationResult::signedIn);
    }
}

TEST_F(AuthTest, InitialStatusFollowsTheStoredToken)
{
    const struct {
        const char *name;
        std::optional<QString> token;
        bool signedIn;
    } cases[] = {{"no token", std::nullopt, false},
                 {"empty token", QString(""), false},
                 {"token", QString("t"), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store_->values.clear();
        if (c.token)
            store_->values.insert("jwt_token", *c.token);
        auto graph = makeGraph();
        std::vector<bool> seen;
        // The last argument asks for the current value too. In the rows that stay signed out no
        // change would follow, and `seen` would remain empty.
        auto subscription = graph->listen(
            authStateProvider, [&](bool v) { seen.push_back(v); }, true);
        ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
        // The wait above ends at the first value, which is still the initial false. The pause lets
        // the token read finish, or the row with a token could be checked too early.
        runTask(delay(std::chrono::milliseconds(20)));
        EXPECT_EQ(graph->read(authStateProvider), c.signedIn);
        EXPECT_FALSE(seen.front());               // false until the token has been read
        EXPECT_EQ(server_.requests().size(), 0u); // no backend call to trust a token
    }
}

TEST_F(AuthTest, FailedLoginLeavesTheFlagAndTheStore)
{
    server_.route("POST", kLogin, ScriptedResponse::json(200, QJsonObject{}));
    auto graph = makeGraph();
    auto notifier = graph->readNotifier(authStateProvider);
    EXPECT_FALSE(runTask(notifier->login("a", "b")));
    EXPECT_FALSE(graph->read(authStateProvider));
    // Counting writes is stricter than looking for the key: it also excludes a token that was
    // written and then removed.
    EXPECT_EQ(store_->writes, 0);

    // The same notifier is used again, so a failed attempt must not block the next one.
    server_.route("POST", kLogin, tokenAnswer(200, "tok"));
    EXPECT_TRUE(runTask(notifier->login("a", "b")));
    EXPECT_TRUE(graph->read(authStateProvider));
}

TEST_F(AuthTest, LogoutDeletesTheTokenBeforeWatchersSeeFalse)
{
    store_->values.insert("jwt_token", "tok");
    auto graph = makeGraph();
    // The token is read after the graph starts. Signing out before the flag is true would give no
    // change from true to false to observe.
    ASSERT_TRUE(waitUntil([&] { return graph->read(authStateProvider); }));
    // Empty means that no watcher saw false, and false means that one saw it while the token was
    // still stored. Both differ from the expected true.
    std::optional<bool> tokenGoneWhenSeen;
    auto subscription = graph->listen(authStateProvider, [&](bool signedIn) {
        if (!signedIn)
            tokenGoneWhenSeen = !store_->values.contains("jwt_token");
    });
    runTask(graph->readNotifier(authStateProvider)->logout());
    EXPECT_FALSE(graph->read(authStateProvider));
    EXPECT_EQ(tokenGoneWhenSeen, true);
}

TEST_F(AuthTest, LogoutClearsWhatTheAccountLeftBehind)
{
    store_->values.insert("jwt_token", "tok");
    store_->values.insert("spotify_access_token", "sp");
    const QUrl stored("http://backend/api/playlists");
    {
        // The cache lives only in this block, so by the time of the sign-out the entry is held on
        // disk alone, below the directory that the graph also gets through appDirProvider.
        ResponseCache cache(ResponseCache::directoryUnder(appDir_.path()));
        QNetworkCacheMetaData meta;
        meta.setUrl(stored);
        // The body is written to the device from prepare(), and the entry counts as stored once
        // insert() has been given that device.
        auto *device = cache.prepare(meta);
        device->write("[1]");
        cache.insert(device);
    }
    auto graph = makeGraph();
    auto &playlists = graph->read(appDatabaseProvider)->playlistDao();
    runTask(playlists.createPlaylist(PlaylistsCompanion::insert("p1", "Mine")));
    ASSERT_TRUE(waitUntil([&] { return graph->read(authStateProvider); }));

    runTask(graph->readNotifier(authStateProvider)->logout());
    EXPECT_TRUE(store_->values.isEmpty());
    EXPECT_TRUE(runTask(playlists.getAllPlaylists()).isEmpty());
    // A new cache object on the same directory shows what is on disk, not what some earlier object
    // remembers.
    EXPECT_FALSE(ResponseCache(ResponseCache::directoryUnder(appDir_.path())).storedBody(stored));
}

TEST_F(AuthTest, LogoutPassesStoreErrorsAndKeepsTheFlag)
{
    store_->values.insert("jwt_token", "tok");
    auto graph = makeGraph();
    ASSERT_TRUE(waitUntil([&] { return graph->read(authStateProvider); }));
    // Set only after the flag is true, so that the failure hits the sign-out and not the start of
    // the graph.
    store_->failWith = "denied";
    EXPECT_THROW(runTask(graph->readNotifier(authStateProvider)->logout()), SecureStoreError);
    // The token could not be deleted, so showing the user as signed out would contradict the
    // store, and the next start would sign them in again.
    EXPECT_TRUE(graph->read(authStateProvider));
}

namespace {

// A store whose removal of one key fails while `failing` is set, and that
// logs what was done to it.
class FlakySecureStore : public FakeSecureStore {
public:
    // `key` is taken by value because a reference could dangle once the coroutine is suspended.
    // The throw comes before the base call, so a failing key stays in `values` and leaves no log
    // line.
    QCoro::Task<> remove(QString key) override
    {
        if (failing && key == failKey) {
            co_await delay(std::chrono::milliseconds(0));
            throw SecureStoreError("locked");
        }
        co_await FakeSecureStore::remove(key);
        log.append("remove " + key);
    }
    // Logged after the base call has finished, so the log lists completed steps in the order of
    // their completion.
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await FakeSecureStore::write(key, value);
        log.append("write " + key);
    }

    QString failKey;
    bool failing = false;
    QStringList log;
};

} // namespace

TEST_F(AuthTest, CleanupStepsThatFailAreFinishedAtTheNextStartBeforeASignIn)
{
    auto flaky = std::make_shared<FlakySecureStore>();
    flaky->values = {{"jwt_token", "tok"}, {"spotify_access_token", "sp"}};
    flaky->failKey = "spotify_access_token";
    flaky->failing = true;
    // One database for all the graphs of this test, as a real one would outlive a restart;
    // makeGraph() would give each graph its own.
    const auto database = std::make_shared<AppDatabase>(DatabaseConnection::inMemory());
    runTask(database->playlistDao().createPlaylist(PlaylistsCompanion::insert("p1", "Mine")));
    const auto graphOver = [&] {
        return std::make_unique<graph::ProviderContainer>(std::vector<graph::Override>{
            graph::overrideWithValue(sharedPreferencesProvider, prefs_),
            graph::overrideWithValue<std::shared_ptr<SecureStore>>(secureStoreProvider, flaky),
            graph::overrideWithValue(appDirProvider, appDir_.path()),
            graph::overrideWithValue(appDatabaseProvider, database)});
    };
    {
        // The graph ends with this block, which stands for closing the application. What the next
        // graph knows can only come from the store, the preferences, the database or the
        // application directory.
        auto graph = graphOver();
        ASSERT_TRUE(waitUntil([&] { return graph->read(authStateProvider); }));
        // The sign-out itself completes; the Spotify token could not go.
        runTask(graph->readNotifier(authStateProvider)->logout());
        EXPECT_FALSE(graph->read(authStateProvider));
        // One failing key must not stop the rest: the session token and the playlists are gone,
        // and just the locked key is left.
        EXPECT_EQ(flaky->values.keys(), QStringList{"spotify_access_token"});
        EXPECT_TRUE(runTask(database->playlistDao().getAllPlaylists()).isEmpty());
    }

    // The next start: the keychain answers again, and the next person signs
    // in at once.
    flaky->failing = false;
    // Drops the entries of the first sign-out, so that the comparison below sees the second start
    // alone.
    flaky->log.clear();
    server_.route("POST", kLogin, tokenAnswer(200, "tok-2"));
    auto graph = graphOver();
    EXPECT_TRUE(runTask(graph->readNotifier(authStateProvider)->login("bea", "pw")));
    // The order is the point. Leftovers of the previous account go before the new token is
    // written; the other way round, the cleanup would run on data of the person who has just
    // signed in.
    EXPECT_EQ(flaky->log, (QStringList{"remove spotify_access_token", "write jwt_token"}));

    // Finished steps are not run again.
    flaky->log.clear();
    // A third start over the same data. It comes up signed in through the token "tok-2" saved
    // above, and an empty log shows that the cleanup is no longer pending.
    auto later = graphOver();
    ASSERT_TRUE(waitUntil([&] { return later->read(authStateProvider); }));
    EXPECT_TRUE(flaky->log.isEmpty());
}
