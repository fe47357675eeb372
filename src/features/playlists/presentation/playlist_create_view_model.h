#pragma once

#include "core/graph/graph_view_model.h"
#include "core/graph/page_state.h"
#include "features/playlists/data/playlist_import.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvo {

class ShownPage;
class SpotifyService;
struct Playlist;

// The three ways to a new playlist: an empty one from the form, a pasted
// Deezer or Qobuz link, or one of the connected Spotify account's
// playlists. One busy flag covers them all; every success opens the new
// playlist in place of this page.
class PlaylistCreateViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY busyChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY nameErrorChanged)
    // Whether the Spotify connection is known; ready, `spotifyConnected` says it.
    Q_PROPERTY(orvo::PageState spotifyState READ spotifyState NOTIFY spotifyChanged)
    Q_PROPERTY(bool spotifyConnected READ spotifyConnected NOTIFY spotifyChanged)
    // The connected account's playlists.
    Q_PROPERTY(orvo::PageState playlistsState READ playlistsState NOTIFY spotifyChanged)
    // Maps with "id", "name" and "image" (empty without one).
    Q_PROPERTY(QVariantList spotifyPlaylists READ spotifyPlaylists NOTIFY spotifyChanged)
    Q_PROPERTY(QString exampleLink READ exampleLink CONSTANT)

public:
    explicit PlaylistCreateViewModel(QObject *parent = nullptr);
    PlaylistCreateViewModel(graph::ProviderContainer &container, QObject *parent = nullptr);
    // Leaving the page gives up a Spotify authorisation still waiting, so
    // its loopback port is free for the next try.
    ~PlaylistCreateViewModel() override;

    bool busy() const { return busy_; }
    QString progressText() const { return progressText_; }
    QString nameError() const { return nameError_; }
    PageState spotifyState() const { return spotifyState_; }
    bool spotifyConnected() const { return spotifyConnected_; }
    PageState playlistsState() const { return playlistsState_; }
    QVariantList spotifyPlaylists() const { return spotifyPlaylists_; }
    static QString exampleLink() { return playlist_links::exampleDeezerLink; }

    Q_INVOKABLE void save(const QString &name, const QString &description, bool isPublic);
    Q_INVOKABLE void importFromUrl(const QString &link);
    Q_INVOKABLE void connectSpotify();
    // The playlist of that Spotify id.
    Q_INVOKABLE void importSpotifyPlaylist(const QString &playlistId);
    Q_INVOKABLE void importSpotify(const QString &address);
    Q_INVOKABLE void refreshSpotifyPlaylists();

signals:
    void busyChanged();
    void nameErrorChanged();
    void spotifyChanged();

private:
    void watchSpotify();
    void setBusy(bool busy, const QString &progress = {});
    // Says why a playlist was not made and frees the form again.
    void showFailure(const QString &failure);
    // Invalidates the list of playlists and, while the page is shown, opens
    // the new one in its place.
    static void openCreated(graph::ProviderContainer &graph, const ShownPage &page,
                            const Playlist &playlist);

    QCoro::Task<> _savePlaylist(QString name, QString description, bool isPublic);
    QCoro::Task<> _importFromUrl(QString link);
    QCoro::Task<> _connectSpotify();
    QCoro::Task<> runSpotifyImport(QString address);

    bool busy_ = false;
    QString progressText_;
    QString nameError_;
    PageState spotifyState_;
    bool spotifyConnected_ = false;
    PageState playlistsState_;
    QVariantList spotifyPlaylists_;
    // The service whose connect() this page is waiting for.
    std::shared_ptr<SpotifyService> connecting_;
};

} // namespace orvo
