#pragma once

#include "core/async/subscription.h"
#include "core/graph/graph_view_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// What a track row needs beyond the track: whether its file is downloaded.
class TrackTileViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString trackId READ trackId WRITE setTrackId NOTIFY trackIdChanged)
    // True once the track's file is known to exist; false while loading.
    Q_PROPERTY(bool downloaded READ downloaded NOTIFY downloadedChanged)

public:
    explicit TrackTileViewModel(QObject *parent = nullptr) : GraphViewModel(parent) {}
    TrackTileViewModel(graph::ProviderContainer &container, QObject *parent = nullptr)
        : GraphViewModel(container, parent)
    {
    }

    QString trackId() const { return trackId_; }
    void setTrackId(const QString &trackId);
    bool downloaded() const { return downloaded_; }

signals:
    void trackIdChanged();
    void downloadedChanged();

private:
    void setDownloaded(bool downloaded);

    QString trackId_;
    bool downloaded_ = false;
    Subscription subscription_;
};

} // namespace orvo
