#pragma once

#include "core/graph/graph_view_model.h"
#include "core/graph/page_state.h"
#include "core/router/page_refresh.h"
#include "features/albums/domain/album.h"
#include "features/tracks/presentation/track_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvo {

// The album page: the album of `albumId` with its tracks, and the actions
// that play them.
class AlbumDetailViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString albumId READ albumId WRITE setAlbumId NOTIFY albumIdChanged)
    Q_PROPERTY(orvo::PageState pageState READ pageState NOTIFY pageStateChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Empty when the album names no artist.
    Q_PROPERTY(QString artistName READ artistName NOTIFY changed)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY changed)
    // "Album • 1997", or "Album • Unknown year".
    Q_PROPERTY(QString yearLine READ yearLine NOTIFY changed)
    Q_PROPERTY(orvo::TrackListModel *tracks READ tracks CONSTANT)
    // The album's tracks as one value, for the download button.
    Q_PROPERTY(QVariant allTracks READ allTracks NOTIFY changed)

public:
    explicit AlbumDetailViewModel(QObject *parent = nullptr);

    QString albumId() const { return albumId_; }
    void setAlbumId(const QString &id);
    PageState pageState() const { return state_.withRefreshing(refresh_->running()); }
    QString title() const;
    QString artistName() const;
    QString coverUrl() const;
    QString yearLine() const;
    TrackListModel *tracks() const { return tracks_; }
    QVariant allTracks() const { return QVariant::fromValue(tracks_->tracks()); }

    // Each does nothing while the album has no tracks.
    Q_INVOKABLE void play();
    Q_INVOKABLE void shuffle();
    Q_INVOKABLE void playFrom(int index);
    // Opens the artist's page when the album names an artist id.
    Q_INVOKABLE void openArtist();
    // Looks the album up again; the page stays as it is meanwhile.
    Q_INVOKABLE void refresh();

signals:
    void albumIdChanged();
    void changed();
    void pageStateChanged();

private:

    QString albumId_;
    PageState state_;
    // The album shown, once found.
    std::optional<Album> album_;
    TrackListModel *tracks_;
    PageRefresh *refresh_;
};

} // namespace orvo
