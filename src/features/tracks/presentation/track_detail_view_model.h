#pragma once

#include "core/graph/graph_view_model.h"
#include "core/graph/page_state.h"
#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvo {

// The track page: the track of `trackId`, playing it, queueing it and the
// links to its artist and album.
class TrackDetailViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString trackId READ trackId WRITE setTrackId NOTIFY trackIdChanged)
    Q_PROPERTY(orvo::PageState pageState READ pageState NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString artistName READ artistName NOTIFY changed)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY changed)
    // "3:05", "1:02:03".
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    // Empty when the track names no album.
    Q_PROPERTY(QString albumTitle READ albumTitle NOTIFY changed)
    // Queueing is running: the button waits for it.
    Q_PROPERTY(bool queueing READ queueing NOTIFY queueingChanged)

public:
    explicit TrackDetailViewModel(QObject *parent = nullptr);

    QString trackId() const { return trackId_; }
    void setTrackId(const QString &id);
    PageState pageState() const { return state_; }
    QString title() const;
    QString artistName() const;
    QString coverUrl() const;
    QString durationText() const;
    QString albumTitle() const;
    bool queueing() const { return queueing_; }

    Q_INVOKABLE void play();
    // Says "Added to queue" once the track is in the queue.
    Q_INVOKABLE void addToQueue();
    Q_INVOKABLE void openArtist();
    Q_INVOKABLE void openAlbum();

signals:
    void trackIdChanged();
    void changed();
    void queueingChanged();

private:
    QCoro::Task<> queueTrack(Track track);

    QString trackId_;
    bool queueing_ = false;
    PageState state_;
    // The track shown, once found.
    std::optional<Track> track_;
};

} // namespace orvo
