/*
 * Shows the user's playlists as rows for QML and adds the chosen track to one of them. The rows
 * are rebuilt whenever the watched playlist list reports a change. An addition runs as a coroutine
 * that may outlive the sheet: it works on its own copies and on the graph, and touches the view
 * model again only after checking that it still exists.
 */
#include "features/playlists/presentation/add_to_playlist_view_model.h"

#include "core/async/detached.h"
#include "core/network/transport_error.h"
#include "core/utils/snack_bar_helper.h"
#include "features/downloads/downloads_providers.h"
#include "features/playlists/playlists_providers.h"

#include <QDebug>
#include <QPointer>

namespace orvo {

AddToPlaylistViewModel::AddToPlaylistViewModel(QObject *parent) : GraphViewModel(parent)
{
    watchPlaylists();
}

AddToPlaylistViewModel::AddToPlaylistViewModel(graph::ProviderContainer &container, QObject *parent)
    : GraphViewModel(container, parent)
{
    watchPlaylists();
}

void AddToPlaylistViewModel::watchPlaylists()
{
    watch(allPlaylistsProvider, [this](const graph::AsyncValue<QList<Playlist>> &playlists) {
        state_ = pageStateOf(playlists);
        // Emptied before the status is looked at, so rows of an earlier result never stand beside
        // a loading or failed state.
        playlists_.clear();
        if (state_.status == PageState::Ready) {
            for (const Playlist &playlist : *playlists.value()) {
                playlists_.append(QVariantMap{
                    {QStringLiteral("id"), playlist.id},
                    {QStringLiteral("name"), playlist.name},
                    {QStringLiteral("coverUrl"), playlist.coverUrl.value_or(QString())},
                    {QStringLiteral("subtitle"),
                     QString::number(playlist.trackCount) + QStringLiteral(" tracks")},
                });
            }
        }
        emit playlistsChanged();
    });
}

void AddToPlaylistViewModel::setTrack(const TrackItem &track)
{
    // An equal track sends no signal, so a QML binding that writes the same value again triggers
    // nothing further.
    if (track.track() == track_)
        return;
    track_ = track.track();
    emit trackChanged();
}

void AddToPlaylistViewModel::addTo(const QString &playlistId, const QString &name)
{
    // The task is dropped and runs on by itself. It takes its strings by value because these
    // references need not outlast the call.
    addToPlaylist(playlistId, name);
}

QCoro::Task<> AddToPlaylistViewModel::addToPlaylist(QString playlistId, QString name)
{
    QPointer<AddToPlaylistViewModel> self(this);
    graph::ProviderContainer &graph = container();
    // Copied before the await: a setTrack call in the meantime must not change which track is
    // downloaded below.
    const Track track = track_;
    try {
        co_await graph.read(playlistRepositoryProvider)->addTrackToPlaylist(playlistId, track);
    } catch (const TransportError &error) {
        // The client announces only the failures a listener can act on
        // (no connection, server errors); a refusal such as a duplicate is
        // told here, in the client's words.
        if (TransportError::resolve(error.kind(), error.statusCode()).snackBar.isEmpty())
            SnackBarHelper::_showSnackBar(QStringLiteral("Error: ") + error.message());
        co_return;
    } catch (const std::exception &error) {
        SnackBarHelper::_showSnackBar(QStringLiteral("Exception: ") +
                                      QString::fromUtf8(error.what()));
        co_return;
    }
    // When the playlist is among the offline ones, the new track is downloaded too. This and the
    // invalidations below concern shared state, so they come before the check on the sheet.
    if (graph.read(offlinePlaylistsProvider).contains(playlistId))
        runDetached(graph.readNotifier(downloadQueueProvider)->downloadTrack(track),
                    QStringLiteral("Player"), QStringLiteral("downloadTrack"));
    graph.invalidate(playlistDetailProvider(playlistId));
    // The rows show each playlist's track count, which the addition has changed.
    graph.invalidate(allPlaylistsProvider);
    if (!self)
        co_return;
    SnackBarHelper::showSnackBar(QStringLiteral("Added to ") + name);
    emit added(name);
}

} // namespace orvo
