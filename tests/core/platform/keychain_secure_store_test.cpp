#include "core/async/run_task.h"
#include "core/platform/keychain_secure_store.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

using orvo::KeychainSecureStore;
using orvo::runTask;

namespace {
QStringList warnings;
void recordWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings.append(message);
}
} // namespace

// Works with or without a system keychain; without one (a headless test
// machine) it must keep the secret in memory and say so once.
TEST(KeychainSecureStore, RoundTripWithOneWarningWhenThereIsNoKeychain)
{
    warnings.clear();
    const auto previous = qInstallMessageHandler(recordWarnings);
    KeychainSecureStore store(QStringLiteral("orvo-tests"));
    runTask(store.write("jwt_token", "secret-value"));
    EXPECT_EQ(runTask(store.read("jwt_token")), QString("secret-value"));
    runTask(store.write("jwt_token", "second"));
    EXPECT_EQ(runTask(store.read("jwt_token")), QString("second"));
    runTask(store.remove("jwt_token"));
    EXPECT_FALSE(runTask(store.read("jwt_token")).has_value());
    runTask(store.remove("jwt_token")); // absent: not an error
    qInstallMessageHandler(previous);

    EXPECT_EQ(warnings.size(), store.inMemory() ? 1 : 0);
    for (const QString &line : warnings)
        EXPECT_FALSE(line.contains("secret-value") || line.contains("second"));
    // The secret never lands in QtKeychain's plain-text fallback file.
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    for (const QFileInfo &file : QDir(configDir).entryInfoList(QDir::Files)) {
        QFile f(file.absoluteFilePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("secret-value")) << file.absoluteFilePath().toStdString();
    }
}
