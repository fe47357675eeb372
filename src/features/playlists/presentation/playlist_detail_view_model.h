#pragma once

#include "core/graph/async_value.h"
#include "core/graph/graph_view_model.h"
#include "core/graph/page_state.h"
#include "core/router/page_refresh.h"
#include "features/playlists/domain/playlist.h"
#include "features/tracks/presentation/track_list_model.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvo {

// The playlist page: its state, header, information block and the visible
// track list (the playlist's tracks without those swiped away on this page).
class PlaylistDetailViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString playlistId READ playlistId WRITE setPlaylistId NOTIFY playlistIdChanged)
    Q_PROPERTY(orvo::PageState pageState READ pageState NOTIFY pageStateChanged)
    // As stored; the page shows the liked-tracks playlist under its own title.
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY changed)
    Q_PROPERTY(bool isPublic READ isPublic NOTIFY changed)
    Q_PROPERTY(bool isLikedPlaylist READ isLikedPlaylist NOTIFY changed)
    // Every track of the playlist, hidden ones included.
    Q_PROPERTY(int trackCount READ trackCount NOTIFY changed)
    // The playlist's tracks for the download button.
    Q_PROPERTY(QVariant allTracks READ allTracks NOTIFY changed)
    Q_PROPERTY(orvo::TrackListModel *tracks READ tracks CONSTANT)

public:
    explicit PlaylistDetailViewModel(QObject *parent = nullptr);
    explicit PlaylistDetailViewModel(graph::ProviderContainer &container,
                                     QObject *parent = nullptr);

    QString playlistId() const { return playlistId_; }
    void setPlaylistId(const QString &id);
    PageState pageState() const { return state_.withRefreshing(refresh_->running()); }
    QString name() const { return playlist_ ? playlist_->name : QString(); }
    QString description() const;
    QString coverUrl() const;
    bool isPublic() const { return playlist_ && playlist_->isPublic; }
    bool isLikedPlaylist() const;
    int trackCount() const { return playlist_ ? int(playlist_->tracks.size()) : 0; }
    QVariant allTracks() const;
    TrackListModel *tracks() const { return visible_; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void shuffleAll();
    // Plays the visible list from that row.
    Q_INVOKABLE void playFrom(int row);
    // Hides the row at once and removes its track; a refused removal brings
    // the row back.
    Q_INVOKABLE void removeTrack(int row);
    // Moves the visible row `from` to visible position `to` (counted after
    // the row is taken out).
    Q_INVOKABLE void moveTrack(int from, int to);
    // The address others open the playlist with.
    Q_INVOKABLE QString shareLink() const;
    Q_INVOKABLE void share();
    // Refused (false) for a name that is empty once trimmed.
    Q_INVOKABLE bool save(const QString &name, bool isPublic);
    Q_INVOKABLE void deletePlaylist();

    static QString shareLinkFor(QString webOrigin, const QString &playlistId);

signals:
    void playlistIdChanged();
    void changed();
    void pageStateChanged();

private:
    void showValue(const graph::AsyncValue<std::optional<Playlist>> &value);
    void showVisibleTracks();
    QCoro::Task<> removeTrackById(QString trackId);
    QCoro::Task<> moveTrackTo(QString trackId, QString targetId);
    QCoro::Task<> saveDetails(QString name, bool isPublic);
    QCoro::Task<> deleteAndLeave();

    QString playlistId_;
    PageState state_;
    std::optional<Playlist> playlist_;
    // Tracks swiped away on this page, hidden until the page closes.
    QSet<QString> removed_;
    // Moves sent and not yet answered.
    int movesOnTheirWay_ = 0;
    TrackListModel *visible_;
    PageRefresh *refresh_;
};

} // namespace orvo
