/*
 * Downloads tracks from a locally launched server and compares the queue's map, the stored paths
 * and the bytes on disk, once signed in and once signed out. The fixture starts without a token
 * and points the base URL at that server. Logging in supplies the jwt_token that served() also
 * reads, so served() is of use only after a login.
 */
#include "download_fixture.h"

#include "features/auth/auth_providers.h"
#include "support/standin_launcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopedPointer>

using namespace orvo;
using namespace orvo::testing;

namespace {

// The download queue against the stand-in backend: real Opus files behind
// a bearer token.
class StandinDownloadTest : public DownloadFixture {
protected:
    StandinDownloadTest()
    {
        // Drops any token the fixture has put there, so a test is signed out until it logs in.
        store_->values.clear();
        prefs_->setValue("settings_api_base_url", standin_.origin());
    }

    // What the stand-in serves for the track, fetched in one piece.
    QByteArray served(const QString &trackId)
    {
        QNetworkAccessManager http;
        QNetworkRequest request(
            QUrl(standin_.origin() + "/api/stream?id=" + trackId + "&quality=high"));
        request.setRawHeader("Authorization",
                             "Bearer " + store_->values.value("jwt_token").toUtf8());
        // Released through deleteLater, as Qt asks for network replies.
        QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(http.get(request));
        waitUntil([&] { return reply->isFinished(); });
        return reply->readAll();
    }

    StandinLauncher standin_;
};

} // namespace

TEST_F(StandinDownloadTest, DownloadsTheServedFileWithTheBearerToken)
{
    ASSERT_FALSE(standin_.origin().isEmpty());
    ASSERT_TRUE(runTask(graph()
                            .read(authRepositoryProvider)
                            ->login(StandinLauncher::demoUser(), StandinLauncher::demoPassword())));

    runTask(queue()->downloadTracks({track("qobuz_700101"), track("deezer_700102")}));

    for (const QString id : {"qobuz_700101", "deezer_700102"}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(downloads().value(id), DownloadState::completed());
        const auto path = storedPath(id);
        ASSERT_TRUE(path);
        QFile file(*path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray expected = served(id);
        // Without a lower bound, two empty bodies would pass as equal.
        EXPECT_GT(expected.size(), 1000);
        EXPECT_TRUE(file.readAll() == expected);
    }
}

TEST_F(StandinDownloadTest, SignedOutTheBackendRefusesAndNothingIsKept)
{
    ASSERT_FALSE(standin_.origin().isEmpty());
    runTask(queue()->downloadTrack(track("qobuz_700101")));

    // The failed entry stays in the map, while the disk and the stored row show no trace of the
    // track.
    EXPECT_EQ(downloads().value("qobuz_700101").status, DownloadStatus::failed);
    EXPECT_EQ(filesOnDisk(), QStringList());
    EXPECT_EQ(storedPath("qobuz_700101"), std::nullopt);
}
