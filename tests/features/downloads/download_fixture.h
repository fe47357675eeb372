/*
 * Gives the download tests a complete provider graph around a local streaming server, plus helpers
 * that prepare and inspect files and cache rows. The graph is built at the first call of graph()
 * or of a helper that uses it, so a test can change preferences, store or database before that.
 * The helpers for files and rows go straight to the disk and to db_, which lets a test compare
 * them with what the queue reports.
 */
#pragma once

#include "core/async/run_task.h"
#include "core/platform/secure_store_provider.h"
#include "core/providers/app_providers.h"
#include "database/app_database.h"
#include "database/app_database_provider.h"
#include "database/database_connection.h"
#include "database/track_cache_dao.h"
#include "features/downloads/downloads_providers.h"
#include "support/fake_secure_store.h"
#include "support/streaming_http_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace orvo {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// DownloadState; failed comparisons then print the state as text.
inline void PrintTo(const DownloadState &state, std::ostream *os)
{
    *os << state.toString().toStdString();
}
} // namespace orvo

namespace orvo::testing {

// A graph whose backend is a streaming test server, with a temporary
// application directory, preferences, an in-memory database and a signed-in
// account.
class DownloadFixture : public ::testing::Test {
protected:
    DownloadFixture()
    {
        prefs_->setValue("settings_api_base_url", server_.baseUrl());
        prefs_->setValue("settings_audio_quality", "high");
        store_->values.insert("jwt_token", "tok-123");
    }

    // After graph_.reset() the next call builds a new graph over the same preferences, store,
    // directory and database, much like a restart of the application.
    graph::ProviderContainer &graph()
    {
        if (!graph_)
            graph_ = std::make_unique<graph::ProviderContainer>(std::vector<graph::Override>{
                graph::overrideWithValue(sharedPreferencesProvider, prefs_),
                graph::overrideWithValue<std::shared_ptr<SecureStore>>(secureStoreProvider, store_),
                graph::overrideWithValue(appDirProvider, appDir_.path()),
                graph::overrideWithValue(appDatabaseProvider, db_)});
        return *graph_;
    }
    // The first call also creates the notifier, and with it runs whatever the queue does at its
    // start, such as removing partial files.
    std::shared_ptr<DownloadQueueNotifier> queue()
    {
        return graph().readNotifier(downloadQueueProvider);
    }
    // Returns a copy taken now; call it again to see later changes.
    DownloadMap downloads() { return graph().read(downloadQueueProvider); }
    TrackCacheDao &cache() { return db_->trackCacheDao(); }

    // Title, cover and ISRC are derived from the id, so track "42" has "Title 42" and "ISRC42",
    // and a stored row can be checked against them.
    static Track track(const QString &id, std::optional<QString> albumId = std::nullopt)
    {
        Track t;
        t.id = id;
        t.title = "Title " + id;
        t.artistId = "7";
        t.artistName = "Artist";
        t.albumId = std::move(albumId);
        t.albumTitle = "Album";
        t.durationMs = 180'000;
        t.coverUrl = "http://img/" + id;
        t.isrc = "ISRC" + id;
        return t;
    }

    QDir cacheDir() const { return QDir(appDir_.filePath("cache_data")); }
    // Every file in the download folder, temporary ones included.
    QStringList filesOnDisk() const
    {
        return cacheDir().entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // A file of `size` bytes in the download folder, as an earlier session
    // would have left it.
    QString existingFile(const QString &name, qint64 size = 10)
    {
        // The folder may not exist yet when no download has run in this test.
        cacheDir().mkpath(".");
        const QString path = cacheDir().filePath(name);
        // Closed when the function returns, so the content is on disk before the caller uses the
        // path.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(size, 'x'));
        return path;
    }
    // Without a path the row describes a known track that has no file.
    void storeRow(const QString &id, std::optional<QString> path,
                  std::optional<QString> albumId = std::nullopt)
    {
        auto row = CachedTracksCompanion::insert(id, "Title " + id);
        row.localFilePath = std::move(path);
        row.albumId = std::move(albumId);
        runTask(cache().upsertTrack(row));
    }
    // Empty both when there is no row and when the row has no path; a test that cares about the
    // difference has to ask getTrack() itself.
    std::optional<QString> storedPath(const QString &id)
    {
        const auto row = runTask(cache().getTrack(id));
        return row ? row->localFilePath : std::nullopt;
    }

    StreamingHttpServer server_;
    QTemporaryDir dir_;
    QTemporaryDir appDir_;
    std::shared_ptr<QSettings> prefs_ =
        std::make_shared<QSettings>(dir_.filePath("prefs.ini"), QSettings::IniFormat);
    std::shared_ptr<FakeSecureStore> store_ = std::make_shared<FakeSecureStore>();
    std::shared_ptr<AppDatabase> db_ =
        std::make_shared<AppDatabase>(DatabaseConnection::inMemory());
    // Declared last and so destroyed first, while the server, the store and the database that its
    // providers use still exist.
    std::unique_ptr<graph::ProviderContainer> graph_;
};

} // namespace orvo::testing
