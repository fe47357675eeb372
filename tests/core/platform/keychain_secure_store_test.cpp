#include "core/async/async.h"
#include "core/async/run_task.h"
#include "core/platform/keychain_secure_store.h"
#include "support/log_capture.h"
#include "support/private_session_bus.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <map>

using orvo::KeychainSecureStore;
using orvo::runTask;
using orvo::SecureStoreError;
using Operation = KeychainSecureStore::Operation;

namespace {

// A keychain that answers each operation with a scripted error and keeps
// what it was given.
struct ScriptedKeychain {
    // An operation without an entry here succeeds or fails by the state of the table alone.
    std::map<Operation, QKeychain::Error> errors;
    QList<KeychainSecureStore::Job> jobs;
    QHash<QString, QString> entries;

    KeychainSecureStore::JobRunner runner()
    {
        // The coroutine reaches the captured pointer through the lambda object after it resumes,
        // so both the runner and this keychain must outlive a job under way.
        return [this](KeychainSecureStore::Job job) -> QCoro::Task<KeychainSecureStore::JobResult> {
            // Like a real keychain, it answers on a later turn of the event loop.
            co_await orvo::delay(std::chrono::milliseconds(0));
            // Recorded before the scripted error is looked up, so jobs that fail are in the list
            // too.
            jobs.append(job);
            const auto scripted = errors.find(job.operation);
            if (scripted != errors.end() && scripted->second != QKeychain::NoError)
                co_return KeychainSecureStore::JobResult{scripted->second, "scripted failure", {}};
            switch (job.operation) {
            case Operation::read:
                if (!entries.contains(job.key))
                    co_return KeychainSecureStore::JobResult{QKeychain::EntryNotFound, "none", {}};
                co_return KeychainSecureStore::JobResult{QKeychain::NoError, {}, entries[job.key]};
            case Operation::write:
                entries.insert(job.key, job.value);
                break;
            case Operation::remove:
                // Removing an absent key is reported as EntryNotFound, which lets the tests show
                // that the store does not pass this on as a failure.
                if (!entries.remove(job.key))
                    co_return KeychainSecureStore::JobResult{QKeychain::EntryNotFound, "none", {}};
                break;
            }
            co_return KeychainSecureStore::JobResult{};
        };
    }
};

enum class Expect { ok, throws };

// GLib ends the program when its session bus goes away (raise(SIGTERM)), and
// this program outlives its private bus. libsecret brought GLib's bus client
// in (privately), so it is asked by name.
void keepRunningWhenTheSessionBusCloses()
{
    using BusGet = void *(*)(int type, void *cancellable, void **error);
    using SetExitOnClose = void (*)(void *connection, int exitOnClose);
    void *gio = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(gio, nullptr);
    const auto busGet = reinterpret_cast<BusGet>(dlsym(gio, "g_bus_get_sync"));
    const auto setExitOnClose =
        reinterpret_cast<SetExitOnClose>(dlsym(gio, "g_dbus_connection_set_exit_on_close"));
    ASSERT_TRUE(busGet && setExitOnClose);
    constexpr int sessionBus = 2; // G_BUS_TYPE_SESSION
    // The shared connection libsecret uses; the reference is kept.
    setExitOnClose(busGet(sessionBus, nullptr, nullptr), 0);
}

} // namespace

TEST(KeychainSecureStore, OnlyAMissingKeychainFallsBackToMemory)
{
    const struct {
        const char *name;
        std::map<Operation, QKeychain::Error> errors;
        // The expected outcomes stand in the order in which the loop runs the operations.
        Expect write, read, remove;
        bool inMemory;
    } cases[] = {
        {"keychain works", {}, Expect::ok, Expect::ok, Expect::ok, false},
        {"no keychain service",
         {{Operation::read, QKeychain::NoBackendAvailable},
          {Operation::write, QKeychain::NoBackendAvailable},
          {Operation::remove, QKeychain::NoBackendAvailable}},
         Expect::ok,
         Expect::ok,
         Expect::ok,
         true},
        {"keychain not implemented here",
         {{Operation::write, QKeychain::NotImplemented}},
         Expect::ok,
         Expect::ok,
         Expect::ok,
         true},
        {"other error on write",
         {{Operation::write, QKeychain::OtherError}},
         Expect::throws,
         Expect::ok,
         Expect::ok,
         false},
        {"other error on delete",
         {{Operation::remove, QKeychain::OtherError}},
         Expect::ok,
         Expect::ok,
         Expect::throws,
         false},
        {"delete refused",
         {{Operation::remove, QKeychain::CouldNotDeleteEntry}},
         Expect::ok,
         Expect::ok,
         Expect::throws,
         false},
        {"access denied on read",
         {{Operation::read, QKeychain::AccessDenied}},
         Expect::ok,
         Expect::throws,
         Expect::ok,
         false},
        {"denied by the user on write",
         {{Operation::write, QKeychain::AccessDeniedByUser}},
         Expect::throws,
         Expect::ok,
         Expect::ok,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The capture starts before the store exists, so that no line of the store's can be
        // missed.
        orvo::LogCapture log;
        ScriptedKeychain keychain{c.errors, {}, {}};
        KeychainSecureStore store("Orvo", keychain.runner());

        if (c.write == Expect::throws) {
            EXPECT_THROW(runTask(store.write("jwt_token", "tok-s3cr3t")), SecureStoreError);
        } else {
            runTask(store.write("jwt_token", "tok-s3cr3t"));
        }
        // After a refused write the entry was kept nowhere: with OtherError on write, the read
        // must give no value rather than fall back to a copy in memory.
        const bool stored = c.write == Expect::ok;
        if (c.read == Expect::throws) {
            EXPECT_THROW(runTask(store.read("jwt_token")), SecureStoreError);
        } else {
            EXPECT_EQ(runTask(store.read("jwt_token")),
                      stored ? std::optional<QString>("tok-s3cr3t") : std::nullopt);
        }
        if (c.remove == Expect::throws) {
            EXPECT_THROW(runTask(store.remove("jwt_token")), SecureStoreError);
        } else {
            // With a write that failed there is nothing to remove, and this must still pass
            // without an exception.
            runTask(store.remove("jwt_token"));
            // Gone, wherever it was kept.
            if (c.read == Expect::ok) {
                EXPECT_FALSE(runTask(store.read("jwt_token")).has_value());
            }
        }
        EXPECT_EQ(store.inMemory(), c.inMemory);
        // The warning comes once per store, not once per operation: with no backend at all, four
        // operations run in this loop and one line is logged. Errors that are thrown add no such
        // line, as the caller hears of them anyway.
        EXPECT_EQ(log.linesStartingWith("[SecureStore]").size(), c.inMemory ? 1 : 0);
        for (const QString &line : log.lines())
            EXPECT_FALSE(line.contains("tok-s3cr3t"));
    }
}

TEST(KeychainSecureStore, EntriesAreNamedAfterTheProgram)
{
    ScriptedKeychain keychain;
    KeychainSecureStore store("Orvo", keychain.runner());
    runTask(store.write("jwt_token", "a"));
    EXPECT_FALSE(runTask(store.read("spotify_access_token")).has_value());
    runTask(store.remove("jwt_token"));
    // One job for each call, the read that finds nothing included.
    ASSERT_EQ(keychain.jobs.size(), 3);
    // The service name is put before the key as well, which keeps entries of different programs
    // apart even where only the key is compared.
    const QStringList expected = {"Orvo/jwt_token", "Orvo/spotify_access_token", "Orvo/jwt_token"};
    for (int i = 0; i < keychain.jobs.size(); ++i) {
        EXPECT_EQ(keychain.jobs[i].key, expected[i]);
        EXPECT_EQ(keychain.jobs[i].service, "Orvo");
    }
    // Another program's bare entry of the same key is neither read nor
    // deleted; removing what is not there is no error.
    keychain.entries.insert("jwt_token", "someone else's");
    // The store asks for Orvo/jwt_token, so the bare jwt_token does not match.
    EXPECT_FALSE(runTask(store.read("jwt_token")).has_value());
    runTask(store.remove("jwt_token"));
    EXPECT_EQ(keychain.entries.value("jwt_token"), "someone else's");
}

// The real keychain: works with or without a system keychain; without one (a
// headless test machine) it must keep the secret in memory and say so once.
TEST(KeychainSecureStore, RoundTripWithOneWarningWhenThereIsNoKeychain)
{
    orvo::LogCapture log;
    KeychainSecureStore store(QStringLiteral("orvo-tests"));
    runTask(store.write("jwt_token", "secret-value"));
    EXPECT_EQ(runTask(store.read("jwt_token")), QString("secret-value"));
    // Writing a key again replaces its value, whichever place it is kept in.
    runTask(store.write("jwt_token", "second"));
    EXPECT_EQ(runTask(store.read("jwt_token")), QString("second"));
    runTask(store.remove("jwt_token"));
    EXPECT_FALSE(runTask(store.read("jwt_token")).has_value());
    runTask(store.remove("jwt_token")); // absent: not an error

    // Both outcomes are right here, depending on the machine; the number of warnings just has to
    // agree with where the store says it keeps its entries.
    EXPECT_EQ(log.linesStartingWith("[SecureStore]").size(), store.inMemory() ? 1 : 0);
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains("secret-value") || line.contains("second"));
    // The secret never lands in QtKeychain's plain-text fallback file.
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    for (const QFileInfo &file : QDir(configDir).entryInfoList(QDir::Files)) {
        QFile f(file.absoluteFilePath());
        // A file that cannot be opened ends the test, since its content could not be checked.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("secret-value")) << file.absoluteFilePath().toStdString();
    }
}

// A secret service of the test's own: gnome-keyring, unlocked, on a private
// session bus. The jobs run on the store's own thread, where libsecret
// answers through that thread's event loop.
TEST(KeychainSecureStore, KeepsSecretsInASecretService)
{
    const QString keyringProgram = QStandardPaths::findExecutable("gnome-keyring-daemon");
    orvo::testing::PrivateSessionBus bus;
    if (keyringProgram.isEmpty() || !bus.available())
        GTEST_SKIP() << "needs dbus-daemon and gnome-keyring-daemon";
    // The session bus, and whether a secret service is on it, are settled at
    // their first use in the program: ctest runs every test in a process of
    // its own.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1)
        GTEST_SKIP() << "run on its own (--gtest_filter), as ctest does";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath("run"));
    QFile::setPermissions(home.filePath("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    environment.insert("HOME", home.path());
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    QProcess keyring;
    keyring.setProcessEnvironment(environment);
    keyring.start(keyringProgram, {"--unlock", "--components=secrets", "--foreground"});
    ASSERT_TRUE(keyring.waitForStarted(5000));
    keyring.write("test-password");
    keyring.closeWriteChannel();
    const QDBusConnection watcher = bus.connect("keyring-watcher");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return watcher.interface()->isServiceRegistered("org.freedesktop.secrets").value(); },
        10000));
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());

    KeychainSecureStore store(QStringLiteral("orvo-tests"));
    runTask(store.write("jwt_token", "secret-value"));
    EXPECT_EQ(runTask(store.read("jwt_token")), QString("secret-value"));
    // Kept by the service, not by the store.
    KeychainSecureStore again(QStringLiteral("orvo-tests"));
    EXPECT_EQ(runTask(again.read("jwt_token")), QString("secret-value"));
    runTask(store.write("jwt_token", "second"));
    EXPECT_EQ(runTask(again.read("jwt_token")), QString("second"));
    runTask(store.remove("jwt_token"));
    EXPECT_FALSE(runTask(again.read("jwt_token")).has_value());
    runTask(store.remove("jwt_token")); // absent: not an error
    EXPECT_FALSE(store.inMemory());
    EXPECT_FALSE(again.inMemory());

    keepRunningWhenTheSessionBusCloses();
    keyring.terminate();
    keyring.waitForFinished(5000);
}
