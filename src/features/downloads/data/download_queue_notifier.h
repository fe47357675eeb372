#pragma once

#include "core/graph/graph.h"
#include "features/downloads/domain/download_state.h"
#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QString>

#include <memory>

namespace orvo {

class AppDatabase;

// Track id -> where its download stands. In memory only: after a restart
// downloaded tracks are known through the track cache.
using DownloadMap = QMap<QString, DownloadState>;

// Fetches tracks to "cache_data" for offline listening, one file per track
// named by a fresh UUID, and records the file in the track cache so that
// playback uses it. Every change publishes a new map.
class DownloadQueueNotifier : public graph::StateNotifier<DownloadMap>,
                              public std::enable_shared_from_this<DownloadQueueNotifier> {
public:
    explicit DownloadQueueNotifier(graph::Ref ref);
    ~DownloadQueueNotifier() override;

    // Refused while the track is downloading or completed; a track whose
    // cached file still exists completes at once. Never throws.
    QCoro::Task<> downloadTrack(Track track);
    // Three at a time: each slice of three is awaited before the next.
    QCoro::Task<> downloadTracks(QList<Track> tracks);
    // Deletes the track's file and forgets it, unless an offline album or
    // playlist still needs it. Failures reach the caller.
    QCoro::Task<> removeDownloadedFile(QString trackId);
    void logError(const QString &trackId, const QString &message);

private:
    void removeUnfinishedFiles();
    void publish(const QString &trackId, const DownloadState &download);
    // Points the track's cache row at the new file, replacing any old file.
    QCoro::Task<> recordFile(AppDatabase &db, const Track &track, QString path);

    graph::Ref ref_;
    std::unique_ptr<QNetworkAccessManager> http_;
};

} // namespace orvo
