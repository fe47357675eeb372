#include "core/async/async_event.h"
#include "core/async/run_task.h"
#include "features/updates/domain/release_version.h"
#include "features/updates/domain/update_notifier.h"
#include "support/log_capture.h"
#include "support/scripted_http_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef ORVO_STANDIN_BINARY
#include "standin/standin_process.h"
#endif

using namespace orvo;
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

// A signature check with a fixed verdict that records what it was shown;
// with `held`, it answers only once released.
class FakeVerifier : public InstallerVerifier {
public:
    explicit FakeVerifier(InstallerVerdict verdict) : verdict_(std::move(verdict)) {}
    QCoro::Task<InstallerVerdict> verify(QString path) override
    {
        checked.append(path);
        // Must be recorded during the call, because the notifier deletes a rejected file
        // afterwards.
        existedWhenChecked = QFileInfo::exists(path);
        if (held)
            co_await released;
        co_return verdict_;
    }
    QStringList checked;
    bool existedWhenChecked = false;
    // Has to be set before verify is called; it is read once, right after the path is recorded.
    bool held = false;
    AsyncEvent released;

private:
    InstallerVerdict verdict_;
};

// The windows value is a raw QJsonValue so that cases can pass an address, null or a value of the
// wrong type. The linux entry is null throughout.
QJsonObject releaseJson(const QString &version, const QJsonValue &windows)
{
    return QJsonObject{{"version", version},
                       {"release_notes", "Notes"},
                       {"urls", QJsonObject{{"windows", windows}, {"linux", QJsonValue::Null}}}};
}

} // namespace

TEST(UpdateVersionTest, ComparesNumbersNotText)
{
    struct Case {
        const char *latest;
        const char *current;
        bool greater;
    };
    // Pieces compare as numbers, so 1.10.0 beats 1.9.9 although it sorts lower as text. Missing or
    // unreadable pieces count as 0: "1.2" equals "1.2.0", and "1.x.3" is read as 1.0.3, which
    // beats 1.0.2. The number after "+" decides only when the core is equal, and no build counts
    // below +1. A number too large to fit must not win either.
    const Case cases[] = {
        {"1.10.0", "1.9.9", true},
        {"1.9.9", "1.10.0", false},
        {"2.0.0-beta", "1.9.0", true}, // "0-beta" counts as 0
        {"1.2.3", "1.2.3", false},
        {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", false},
        {"1.2.3+2", "1.2.3", true},
        {"1.2.3+5", "1.2.3+4", true},
        {"1.2.3", "1.2.3+1", false},
        {"1.2.3.4+9", "1.2.3.4+1", false}, // a fourth core piece replaces the build
        {"1.2.3.5", "1.2.3.4", true},
        {"1.2.3.4.9", "1.2.3.4", false}, // pieces after the fourth are ignored
        {"1.x.3", "1.0.2", true},
        {"garbage", "0.1.0", false},
        {"", "0.1.0", false},
        {"-5.0.0", "0.1.0", false},
        {"99999999999999999999999.0.0", "0.1.0", false},
        {"2", "1.9.9", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isVersionGreater(c.latest, c.current), c.greater)
            << c.latest << " vs " << c.current;
}

TEST(UpdateVersionTest, InstallerFileNameStaysInTheFolder)
{
    QTemporaryDir dir;
    // installerPath returns an absolute path, so the expected root is brought to the same form
    // before comparing.
    const QString root = QDir(dir.path()).absolutePath();
    struct Case {
        const char *version;
        const char *url;
        const char *name; // empty: refused
    };
    // The version becomes part of the file name, so slashes, backslashes, spaces and an empty
    // version are refused outright, not cleaned up. The ending comes from the address in lower
    // case: "Setup.EXE" gives ".exe", ".tar.gz" is kept whole, and ".msi", which is not among the
    // accepted endings, becomes ".tmp".
    const Case cases[] = {
        {"1.4.0", "http://h/d/Setup.EXE", "orvo_update_1.4.0.exe"},
        {"1.4.0+7", "http://h/d/orvo.msi", "orvo_update_1.4.0+7.tmp"},
        {"2.0.0-beta", "http://h/d/orvo.tar.gz", "orvo_update_2.0.0-beta.tar.gz"},
        {"1", "http://h/d/a.apk", "orvo_update_1.apk"},
        {"1", "http://h/d/a.ZIP", "orvo_update_1.zip"},
        {"../../x", "http://h/a.exe", ""},
        {"1/../../x", "http://h/a.exe", ""},
        {"..\\x", "http://h/a.exe", ""},
        {"1 0", "http://h/a.exe", ""},
        {"", "http://h/a.exe", ""},
    };
    for (const Case &c : cases) {
        const auto path = UpdateNotifier::installerPath(dir.path(), c.version, c.url);
        // An empty name in the table stands for refusal, which installerPath reports as an empty
        // optional.
        if (QString(c.name).isEmpty()) {
            EXPECT_FALSE(path) << c.version;
        } else {
            ASSERT_TRUE(path) << c.version;
            EXPECT_EQ(*path, root + "/" + c.name);
        }
    }
}

TEST(UpdateVersionTest, DevelopmentAddressesPointAtTheBackend)
{
    const QString base = "http://127.0.0.1:9000";
    struct Case {
        const char *windows;
        QString expected;
    };
    const Case cases[] = {
        {"http://SERVER_IP:3000/downloads/setup.exe?x=1#f", base + "/downloads/setup.exe"},
        {"http://localhost/downloads/setup.exe", base + "/downloads/setup.exe"},
        {"http://10.0.2.2:8000/d/s.exe", base + "/d/s.exe"},
        {"http://localhost.example.com/s.exe", "http://localhost.example.com/s.exe"},
        {"https://localhost/s.exe", "https://localhost/s.exe"},
        {"https://cdn.example.com/s.exe", "https://cdn.example.com/s.exe"},
    };
    // The base is passed with a trailing slash, which must not end up doubled in front of the
    // path.
    for (const Case &c : cases)
        EXPECT_EQ(UpdateNotifier::downloadUrlFor(c.windows, base + "/"), c.expected) << c.windows;
}

class UpdateNotifierTest : public ::testing::Test {
protected:
    // Builds a notifier for an app running 1.2.3. Without a verifier, the installer is saved and
    // not opened. The notifier must not outlive the fixture, because its callbacks write to the
    // fixture's lists.
    std::unique_ptr<UpdateNotifier> makeNotifier(const QString &baseUrl,
                                                 std::shared_ptr<InstallerVerifier> verifier = {})
    {
        UpdateEnvironment environment;
        environment.baseUrl = [baseUrl] { return baseUrl; };
        environment.runningVersion = "1.2.3";
        environment.temporaryDirectory = temp_.path();
        environment.verifier = std::move(verifier);
        // An empty optional means the file was opened; a text is the reason it was not. The path
        // is recorded in both cases.
        environment.openFile = [this](const QString &path) {
            opened_.append(path);
            return openFailure_;
        };
        auto notifier = std::make_unique<UpdateNotifier>(std::move(environment));
        // Stores a copy of the state at every notification. The raw pointer stays valid when the
        // unique_ptr is returned, since the object itself does not move.
        notifier->attach([this, n = notifier.get()] { states_.append(n->state()); });
        return notifier;
    }

    QStringList tempFiles() const
    {
        // Hidden files are listed too, so a leftover partial download cannot escape the checks for
        // an empty folder.
        return QDir(temp_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    ScriptedHttpServer server_;
    QTemporaryDir temp_;
    QList<UpdateState> states_;
    QStringList opened_;
    std::optional<QString> openFailure_;
};

TEST_F(UpdateNotifierTest, CheckFindsOnlyNewerSafeReleases)
{
    struct Case {
        const char *what;
        ScriptedResponse answer;
        bool found;
        bool failed;
    };
    // Separates "no update" from "check failed". A version containing a path is passed over
    // without an error, and a null address still counts as an update, while a number in its place
    // is a failure. The 500 answer carries a valid newer release, so the status alone must make it
    // fail.
    const QList<Case> cases = {
        {"newer", ScriptedResponse::json(200, releaseJson("1.2.3+1", "http://x/s.exe")), true,
         false},
        {"same", ScriptedResponse::json(200, releaseJson("1.2.3", "http://x/s.exe")), false, false},
        {"path in the version",
         ScriptedResponse::json(200, releaseJson("9.0.0/../../x", "http://x/s.exe")), false, false},
        {"no windows address", ScriptedResponse::json(200, releaseJson("2.0.0", QJsonValue::Null)),
         true, false},
        {"not an object", ScriptedResponse::json(200, QJsonArray{1}), false, true},
        {"wrong type", ScriptedResponse::json(200, releaseJson("2.0.0", 5)), false, true},
        {"server error", ScriptedResponse::json(500, releaseJson("2.0.0", "http://x/s.exe")), false,
         true},
        {"dropped", dropped(), false, true},
    };
    for (const Case &c : cases) {
        // Registers the same path again for each case, so the newest answer has to replace the one
        // before.
        server_.route("GET", "/api/releases/latest", c.answer);
        auto notifier = makeNotifier(server_.baseUrl());
        LogCapture log;
        runTask(notifier->checkForUpdates());
        const UpdateState &state = notifier->state();
        // The first published state must already say checking, so that a screen can show it before
        // the answer arrives.
        EXPECT_TRUE(states_.first().isChecking) << c.what;
        EXPECT_FALSE(state.isChecking) << c.what;
        EXPECT_EQ(state.availableUpdate.has_value(), c.found) << c.what;
        EXPECT_EQ(state.error.value_or(""),
                  c.failed ? "Impossible de vérifier les mises à jour." : "")
            << c.what;
        EXPECT_EQ(log.linesStartingWith("[UpdateService] Failed to check for updates: ").size(),
                  c.failed ? 1 : 0)
            << c.what;
        // The list belongs to the fixture; without this, first() in the next case would still
        // return a state from this one.
        states_.clear();
    }
}

TEST_F(UpdateNotifierTest, WithoutWindowsInstallerNothingIsDownloaded)
{
    server_.route("GET", "/api/releases/latest",
                  ScriptedResponse::json(200, releaseJson("2.0.0", QJsonValue::Null)));
    auto notifier = makeNotifier(server_.baseUrl());
    runTask(notifier->checkForUpdates());
    runTask(notifier->downloadAndInstallUpdate());
    // The check does announce this release; the missing address becomes an error only when the
    // download is asked for.
    EXPECT_EQ(notifier->state().error, "Aucune mise à jour disponible pour cette plateforme.");
    EXPECT_FALSE(notifier->state().isDownloading);
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(UpdateNotifierTest, InstallerIsOpenedOnlyWhenItsSignatureHolds)
{
    server_.route("GET", "/api/releases/latest",
                  ScriptedResponse::json(200, releaseJson("2.0.0", server_.baseUrl() + "/s.exe")));
    server_.route("GET", "/s.exe",
                  ScriptedResponse::text(200, QByteArray(4096, 'x'), "application/octet-stream"));

    {
        SCOPED_TRACE("badly signed");
        auto verifier = std::make_shared<FakeVerifier>(InstallerVerdict{false, "Non signé."});
        auto notifier = makeNotifier(server_.baseUrl(), verifier);
        runTask(notifier->checkForUpdates());
        runTask(notifier->downloadAndInstallUpdate());
        // Looked at once, while the file was on disk, then deleted and never opened. The
        // verifier's own text becomes the error shown.
        ASSERT_EQ(verifier->checked.size(), 1);
        EXPECT_TRUE(verifier->existedWhenChecked);
        EXPECT_TRUE(opened_.isEmpty());
        EXPECT_TRUE(tempFiles().isEmpty()); // deleted
        EXPECT_EQ(notifier->state().error, "Non signé.");
        EXPECT_FALSE(notifier->state().isDownloading);
    }
    {
        SCOPED_TRACE("signed, but the platform cannot open it");
        auto verifier = std::make_shared<FakeVerifier>(InstallerVerdict{true, {}});
        openFailure_ = "no handler";
        auto notifier = makeNotifier(server_.baseUrl(), verifier);
        runTask(notifier->checkForUpdates());
        runTask(notifier->downloadAndInstallUpdate());
        // The path that was checked and the path passed to the opener must be the same, even when
        // opening then fails.
        EXPECT_EQ(opened_, verifier->checked);
        EXPECT_EQ(notifier->state().error, "Erreur lors de l'ouverture du fichier : no handler");
    }
    {
        SCOPED_TRACE("signed");
        auto verifier = std::make_shared<FakeVerifier>(InstallerVerdict{true, {}});
        // The previous block left a failure reason and a recorded path in the fixture; both would
        // spoil the checks below.
        openFailure_.reset();
        opened_.clear();
        auto notifier = makeNotifier(server_.baseUrl(), verifier);
        runTask(notifier->checkForUpdates());
        runTask(notifier->downloadAndInstallUpdate());
        ASSERT_EQ(opened_.size(), 1);
        EXPECT_EQ(QFileInfo(opened_.first()).fileName(), "orvo_update_2.0.0.exe");
        EXPECT_EQ(notifier->state().error, std::nullopt);
        // Progress stays at 1.0 after the attempt ends; it is not set back to 0.
        EXPECT_EQ(notifier->state().downloadProgress, 1.0);
    }
}

// A second press while the installer is being checked must neither
// download again over the checked file nor end the attempt early.
TEST_F(UpdateNotifierTest, BusyUntilTheCheckedFileIsOpened)
{
    server_.route("GET", "/api/releases/latest",
                  ScriptedResponse::json(200, releaseJson("2.0.0", server_.baseUrl() + "/s.exe")));
    server_.route("GET", "/s.exe",
                  ScriptedResponse::text(200, QByteArray(4096, 'x'), "application/octet-stream"));
    auto verifier = std::make_shared<FakeVerifier>(InstallerVerdict{true, {}});
    // Keeps the first attempt waiting inside the check, after the download is complete and before
    // the file is opened.
    verifier->held = true;
    auto notifier = makeNotifier(server_.baseUrl(), verifier);
    runTask(notifier->checkForUpdates());

    // A QCoro task starts running when it is called, so the attempt goes on while waitUntil
    // processes events. The task is kept so that its end can be awaited below.
    QCoro::Task<> attempt = notifier->downloadAndInstallUpdate();
    ASSERT_TRUE(waitUntil([&] { return verifier->checked.size() == 1; }));
    // The busy flag also covers the signature check: progress is already 1.0, but the attempt is
    // not over.
    EXPECT_TRUE(notifier->state().isDownloading);
    EXPECT_EQ(notifier->state().downloadProgress, 1.0);
    // Has to return at once while the first attempt is still held; the request count shows that it
    // did not start a second download.
    runTask(notifier->downloadAndInstallUpdate());
    EXPECT_EQ(server_.count("GET", "/s.exe"), 1);

    // Lets the held check answer, after which the first attempt opens the file and clears the busy
    // flag.
    verifier->released.fire();
    runTask(std::move(attempt));
    EXPECT_EQ(opened_, verifier->checked);
    EXPECT_FALSE(notifier->state().isDownloading);
    EXPECT_EQ(notifier->state().error, std::nullopt);
}

TEST_F(UpdateNotifierTest, RetryAfterAFailedDownloadClearsTheError)
{
    server_.route("GET", "/api/releases/latest",
                  ScriptedResponse::json(200, releaseJson("2.0.0", server_.baseUrl() + "/s.exe")));
    // The first request gets the 404, the second the installer, so the retry meets a server that
    // has recovered.
    server_.routeSequence("GET", "/s.exe",
                          {ScriptedResponse::json(404, QJsonObject{}),
                           ScriptedResponse::text(200, "installer", "application/octet-stream")});
    auto notifier = makeNotifier(server_.baseUrl());
    runTask(notifier->checkForUpdates());
    // Created after the check, so it captures just the messages of the download.
    LogCapture log;
    runTask(notifier->downloadAndInstallUpdate());
    EXPECT_EQ(notifier->state().error, "Échec du téléchargement.");
    EXPECT_FALSE(notifier->state().isDownloading);
    EXPECT_EQ(log.linesStartingWith("[UpdateService] Download failed: ").size(), 1);
    EXPECT_TRUE(tempFiles().isEmpty());

    // No new check is needed: the update found earlier survives the failed attempt.
    runTask(notifier->downloadAndInstallUpdate());
    EXPECT_EQ(notifier->state().error, std::nullopt);
    // Off Windows the installer is kept, not run.
    EXPECT_EQ(
        notifier->state().savedFile,
        QDir::toNativeSeparators(QDir(temp_.path()).absoluteFilePath("orvo_update_2.0.0.exe")));
    EXPECT_TRUE(opened_.isEmpty());
}

#ifdef ORVO_STANDIN_BINARY

TEST_F(UpdateNotifierTest, StandinReleaseDownloadsWithProgress)
{
    StandinProcess standin({"--release-version", "9.1.0+4"});
    // Stops here if the process reported no port, before the address is built from it.
    ASSERT_NE(standin.port(), 0);
    auto notifier = makeNotifier(QStringLiteral("http://127.0.0.1:%1").arg(standin.port()));
    runTask(notifier->checkForUpdates());
    ASSERT_TRUE(notifier->state().availableUpdate);
    EXPECT_EQ(notifier->state().availableUpdate->version, "9.1.0+4");

    // Drops the states of the check, so first() below is the first state of the download.
    states_.clear();
    runTask(notifier->downloadAndInstallUpdate());
    ASSERT_FALSE(states_.isEmpty());
    EXPECT_TRUE(states_.first().isDownloading);
    EXPECT_EQ(states_.first().downloadProgress, 0.0);
    // Progress may repeat but never go back, in the closing states as well; a reset to 0 at the
    // end would fail here.
    double last = 0.0;
    for (const UpdateState &state : states_) {
        EXPECT_GE(state.downloadProgress, last);
        last = state.downloadProgress;
    }
    EXPECT_EQ(last, 1.0);
    EXPECT_FALSE(notifier->state().isDownloading);
    EXPECT_EQ(notifier->state().error, std::nullopt);
    const QFileInfo file(QDir(temp_.path()).filePath("orvo_update_9.1.0+4.exe"));
    // Started without --installer, the process sends 64 KiB, so the size shows that the transfer
    // is complete.
    EXPECT_EQ(file.size(), 64 * 1024);
    // The finished file must be the only one in the folder, with no partial download beside it.
    EXPECT_EQ(tempFiles(), QStringList{file.fileName()});
}

TEST_F(UpdateNotifierTest, StandinServesTheGivenInstaller)
{
    QTemporaryDir source;
    const QString installer = source.filePath("setup.exe");
    QFile file(installer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("MZ signed setup bytes"));
    // Closing writes the buffered bytes to disk before the process is started with this path.
    file.close();
    StandinProcess standin({"--release-version", "9.2.0", "--installer", installer.toStdString()});
    ASSERT_NE(standin.port(), 0);
    auto notifier = makeNotifier(QStringLiteral("http://127.0.0.1:%1").arg(standin.port()));
    runTask(notifier->checkForUpdates());
    runTask(notifier->downloadAndInstallUpdate());
    QFile saved(QDir(temp_.path()).filePath("orvo_update_9.2.0.exe"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Compares the content, not just the size, to show that the given file arrives unchanged.
    EXPECT_EQ(saved.readAll(), "MZ signed setup bytes");
}

TEST_F(UpdateNotifierTest, StandinBrokenTransferLeavesNoFile)
{
    // The transfer breaks off after 20000 bytes. The part already received must be removed, and
    // the attempt must end with an error, not stay busy.
    StandinProcess standin({"--release-version", "9.1.0", "--installer-cut-at", "20000"});
    ASSERT_NE(standin.port(), 0);
    auto notifier = makeNotifier(QStringLiteral("http://127.0.0.1:%1").arg(standin.port()));
    runTask(notifier->checkForUpdates());
    ASSERT_TRUE(notifier->state().availableUpdate);
    runTask(notifier->downloadAndInstallUpdate());
    EXPECT_EQ(notifier->state().error, "Échec du téléchargement.");
    EXPECT_FALSE(notifier->state().isDownloading);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(", ").toStdString();
}

TEST_F(UpdateNotifierTest, StandinVersionWithPathIsNoUpdate)
{
    StandinProcess standin({"--release-version", "../../../x"});
    ASSERT_NE(standin.port(), 0);
    auto notifier = makeNotifier(QStringLiteral("http://127.0.0.1:%1").arg(standin.port()));
    runTask(notifier->checkForUpdates());
    // The version is turned down at the check, before any file name is built from it.
    EXPECT_FALSE(notifier->state().availableUpdate);
    // Called although there is no update: it must return without writing anything, inside the
    // folder or at the path beside it tested below.
    runTask(notifier->downloadAndInstallUpdate());
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(temp_.path()).filePath("../x.exe")));
}

#endif
