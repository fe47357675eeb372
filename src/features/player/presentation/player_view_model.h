#pragma once

#include "core/async/subscription.h"
#include "core/graph/graph_view_model.h"
#include "features/tracks/presentation/track_item.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvo {

// What the mini player, the transport row, the seek slider and the now
// playing screen show of playback, and what their buttons do.
class PlayerViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY trackChanged)
    // The current track as TrackTile takes it; empty without one.
    Q_PROPERTY(orvo::TrackItem track READ track NOTIFY trackChanged)
    Q_PROPERTY(QString title READ title NOTIFY trackChanged)
    Q_PROPERTY(QString artistName READ artistName NOTIFY trackChanged)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY trackChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool shuffle READ shuffle NOTIFY shuffleChanged)
    // "off", "all" or "one".
    Q_PROPERTY(QString repeatMode READ repeatMode NOTIFY repeatModeChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    // "volume_off" at 0.0, "volume_up" from 0.5, "volume_down" between.
    Q_PROPERTY(QString volumeIcon READ volumeIcon NOTIFY volumeChanged)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY durationChanged)
    // Position over duration, 0.0 to 1.0; 0.0 without a duration of 1 ms.
    Q_PROPERTY(double progress READ progress NOTIFY positionChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY positionTextChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY durationChanged)
    Q_PROPERTY(LikeState likeState READ likeState NOTIFY likeStateChanged)

public:
    // Loading also stands for an error: the like control waits.
    enum LikeState { Loading, Liked, NotLiked };
    Q_ENUM(LikeState)

    explicit PlayerViewModel(QObject *parent = nullptr);
    PlayerViewModel(graph::ProviderContainer &container, QObject *parent = nullptr);

    bool hasTrack() const { return track_.has_value(); }
    TrackItem track() const;
    QString title() const { return track_ ? track_->title : QString(); }
    QString artistName() const { return track_ ? track_->artistName : QString(); }
    QString coverUrl() const { return track_ ? track_->coverUrl.value_or(QString()) : QString(); }
    bool playing() const { return playing_; }
    bool shuffle() const { return shuffle_; }
    QString repeatMode() const;
    double volume() const { return volume_; }
    QString volumeIcon() const;
    qint64 positionMs() const { return positionMs_; }
    qint64 durationMs() const { return durationMs_; }
    double progress() const;
    QString positionText() const { return positionText_; }
    QString durationText() const;
    LikeState likeState() const { return likeState_; }

    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void skipToNext();
    Q_INVOKABLE void skipToPrevious();
    Q_INVOKABLE void toggleShuffle();
    // off -> all -> one -> off.
    Q_INVOKABLE void cycleRepeat();
    // Silences, or brings the volume back to full (not to the level before).
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void changeVolumeBy(double delta);
    // Seeks to that fraction of the duration; nothing without a duration.
    Q_INVOKABLE void seekToFraction(double fraction);
    Q_INVOKABLE void seekToMs(double milliseconds);
    // Opens the artist's page when the current track names its artist.
    Q_INVOKABLE void openArtist();
    // Shows "Added to ..." or "Removed from ..." once the backend took it.
    Q_INVOKABLE void toggleLike();

signals:
    void trackChanged();
    void playingChanged();
    void shuffleChanged();
    void repeatModeChanged();
    void volumeChanged();
    void positionChanged();
    void positionTextChanged();
    void durationChanged();
    void likeStateChanged();

private:
    void watchPlayer();
    void setTrack(std::optional<Track> track);
    void followPosition(bool follow);
    void setPosition(qint64 positionMs);
    void setLikeState(LikeState state);

    std::optional<Track> track_;
    bool playing_ = false;
    bool shuffle_ = false;
    int repeat_ = 0;
    double volume_ = 1.0;
    qint64 positionMs_ = 0;
    qint64 durationMs_ = 0;
    QString positionText_ = QStringLiteral("0:00");
    LikeState likeState_ = Loading;
    Subscription likeSubscription_;
    Subscription positionSubscription_;
};

} // namespace orvo
