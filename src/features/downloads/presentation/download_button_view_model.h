#pragma once

#include "core/graph/graph_view_model.h"
#include "features/downloads/domain/download_state.h"
#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvo {

// The download button of an album or playlist: downloads the collection's
// tracks and marks it for offline listening, shows their combined progress,
// and removes them again.
class DownloadButtonViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    // A list of Track, as the album and playlist view models give it.
    Q_PROPERTY(QVariant tracks READ tracks WRITE setTracks NOTIFY tracksChanged)
    Q_PROPERTY(QString entityId READ entityId WRITE setEntityId NOTIFY entityChanged)
    // "album" or "playlist".
    Q_PROPERTY(QString entityType READ entityType WRITE setEntityType NOTIFY entityChanged)
    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // A marked collection may be removed from the device whatever its
    // downloads gave, unless they are running.
    Q_PROPERTY(bool removable READ removable NOTIFY changed)

public:
    // Hidden without tracks; Progress while any is queued or downloading;
    // Done once marked with every file there; else Download.
    enum Mode { Hidden, Progress, Done, Download };
    Q_ENUM(Mode)

    explicit DownloadButtonViewModel(QObject *parent = nullptr);
    explicit DownloadButtonViewModel(graph::ProviderContainer &container,
                                     QObject *parent = nullptr);

    QVariant tracks() const { return QVariant::fromValue(tracks_); }
    void setTracks(const QVariant &tracks);
    QString entityId() const { return entityId_; }
    void setEntityId(const QString &id);
    QString entityType() const { return entityType_; }
    void setEntityType(const QString &type);
    Mode mode() const;
    double progress() const { return batch_ ? batch_->progress : 0.0; }
    bool removable() const;

    // Marks the collection and downloads what is missing.
    Q_INVOKABLE void download();
    // After the listener confirmed: unmarks the collection, then removes the
    // files no other marked collection needs.
    Q_INVOKABLE void remove();

signals:
    void tracksChanged();
    void entityChanged();
    void changed();

private:
    void subscribe();
    void showBatch(const std::optional<DownloadState> &batch);
    QCoro::Task<> storeMark(bool marked);
    QCoro::Task<> removeFiles();

    QList<Track> tracks_;
    QStringList ids_;
    QString entityId_;
    QString entityType_;
    std::optional<DownloadState> batch_;
    // Whether the current subscription has given its first state: only a
    // change seen here is told, not a failure from before the page opened.
    bool batchSeen_ = false;
    bool marked_ = false;
    bool allDownloaded_ = false;
};

} // namespace orvo
