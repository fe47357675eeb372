#pragma once

#include "core/graph/graph_view_model.h"
#include "core/graph/page_state.h"
#include "features/tracks/presentation/track_item.h"

#include <QCoro/QCoroTask>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The add-to-playlist sheet: the user's playlists and the addition of one
// track to one of them.
class AddToPlaylistViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvo::TrackItem track READ track WRITE setTrack NOTIFY trackChanged)
    Q_PROPERTY(orvo::PageState pageState READ pageState NOTIFY playlistsChanged)
    // One map per playlist: id, name, coverUrl, subtitle.
    Q_PROPERTY(QVariantList playlists READ playlists NOTIFY playlistsChanged)

public:
    explicit AddToPlaylistViewModel(QObject *parent = nullptr);
    AddToPlaylistViewModel(graph::ProviderContainer &container, QObject *parent = nullptr);

    TrackItem track() const { return TrackItem(track_); }
    void setTrack(const TrackItem &track);
    PageState pageState() const { return state_; }
    QVariantList playlists() const { return playlists_; }

    // Adds the track; `added` follows once the backend took it, otherwise
    // the failure is shown and the sheet stays.
    Q_INVOKABLE void addTo(const QString &playlistId, const QString &name);

signals:
    void trackChanged();
    void playlistsChanged();
    void added(const QString &playlistName);

private:
    void watchPlaylists();
    QCoro::Task<> addToPlaylist(QString playlistId, QString name);

    Track track_;
    PageState state_;
    QVariantList playlists_;
};

} // namespace orvo
