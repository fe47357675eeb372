/*
 * Checks the secure store first against a scripted keychain and then against the machine's own.
 * The store passes its jobs to the runner it was given; the fake one records the job, returns the
 * scripted error if there is one, and otherwise works on a table in memory. The tests write, read
 * and remove one key in that order, so each step builds on what the last one left. Besides the
 * results they check when the store falls back to memory, how often it warns, and that the log
 * does not show the secret.
 */
#include "core/async/async.h"
#include "core/async/run_task.h"
#include "core/platform/keychain_secure_store.h"
#include "support/log_capture.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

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
