#pragma once

#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSettings>

#include <chrono>
#include <memory>
#include <optional>

namespace orvo {

class AppDatabase;

// A play queue as an earlier run left it.
struct SavedQueue {
    // In insertion order; nothing where a stored row could not be read.
    QList<std::optional<Track>> tracks;
    int currentIndex = -1;
    // Present while shuffle was on: the playing order as queue indices.
    std::optional<QList<int>> shuffleOrder;
    std::chrono::milliseconds position{0};
};

// Keeps the play queue across runs: the tracks in the queue_items table (in
// insertion order, positions 0..n-1, the track's JSON in track_data), the
// current index, the shuffle order and the position in the preferences.
// Stream addresses are not kept: they carry the token and are resolved anew.
class PlayQueueStore {
public:
    static inline const QString kCurrentIndexKey = QStringLiteral("player_queue_index");
    static inline const QString kShuffleOrderKey = QStringLiteral("player_queue_shuffle_order");
    static inline const QString kPositionKey = QStringLiteral("player_queue_position_ms");

    PlayQueueStore(std::shared_ptr<AppDatabase> database, std::shared_ptr<QSettings> preferences);

    // Replaces the stored tracks in one transaction.
    QCoro::Task<> saveTracks(QList<Track> tracks);
    void saveCursor(int currentIndex, const std::optional<QList<int>> &shuffleOrder);
    void savePosition(std::chrono::milliseconds position);

    // Damaged rows and values come back as gaps and defaults, never as errors.
    QCoro::Task<SavedQueue> load();
    // Forgets the queue (the table and the preferences).
    QCoro::Task<> clear();

private:
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<QSettings> preferences_;
};

} // namespace orvo
