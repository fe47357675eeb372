#include "features/playlists/presentation/playlist_detail_view_model.h"

#include "core/graph/provider_scope.h"
#include "core/router/app_router.h"
#include "core/router/app_router_provider.h"
#include "core/router/shown_page.h"
#include "core/utils/app_config.h"
#include "core/utils/log_categories.h"
#include "core/utils/snack_bar_helper.h"
#include "features/downloads/downloads_providers.h"
#include "features/player/player_providers.h"
#include "features/playlists/playlists_providers.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QUrl>

namespace orvo {

PlaylistDetailViewModel::PlaylistDetailViewModel(QObject *parent)
    : PlaylistDetailViewModel(graph::ProviderScope::current(), parent)
{
}

PlaylistDetailViewModel::PlaylistDetailViewModel(graph::ProviderContainer &container,
                                                 QObject *parent)
    : GraphViewModel(container, parent), visible_(new TrackListModel(this)),
      refresh_(new PageRefresh(this, container))
{
    connect(refresh_, &PageRefresh::runningChanged, this,
            &PlaylistDetailViewModel::pageStateChanged);
}

void PlaylistDetailViewModel::setPlaylistId(const QString &id)
{
    // Setting the same id again must not bring back hidden rows or start a second watch.
    if (id == playlistId_)
        return;
    playlistId_ = id;
    // Hidden rows and the move count belong to the previous playlist. Moves still running for it
    // compare ids before they count down, so they leave the new count alone.
    removed_.clear();
    movesOnTheirWay_ = 0;
    playlist_.reset();
    // Without this the previous playlist's values would go on reaching showValue.
    clearWatches();
    emit playlistIdChanged();
    watch(playlistDetailProvider(id),
          [this](const graph::AsyncValue<std::optional<Playlist>> &value) { showValue(value); });
}

QString PlaylistDetailViewModel::description() const
{
    return playlist_ ? playlist_->description.value_or(QString()) : QString();
}

QString PlaylistDetailViewModel::coverUrl() const
{
    return playlist_ ? playlist_->coverUrl.value_or(QString()) : QString();
}

bool PlaylistDetailViewModel::isLikedPlaylist() const
{
    return playlist_ && playlist_->name == likedPlaylistName;
}

QVariant PlaylistDetailViewModel::allTracks() const
{
    // Without a playlist this is still a track list, only empty, so the reader gets one type in
    // both cases.
    return QVariant::fromValue(playlist_ ? playlist_->tracks : QList<Track>());
}

void PlaylistDetailViewModel::showValue(const graph::AsyncValue<std::optional<Playlist>> &value)
{
    // A reload keeps the page as it was until the new value arrives, and
    // while moves are on their way the page's own order is the newest one:
    // the value read after the last of them shows.
    if ((value.isLoading() || movesOnTheirWay_ > 0) && state_.status != PageState::Loading)
        return;
    // A page that showed nothing yet waits for a fresh value: the order it
    // moves rows in must be the stored one, not a stale copy.
    state_ = value.isLoading() ? PageState() : pageStateOf(value);
    // One dereference takes off the async wrapper. What remains is itself optional and empty for a
    // playlist that is not stored, so Ready alone does not promise a playlist.
    playlist_ = state_.status == PageState::Ready ? *value.value() : std::nullopt;
    showVisibleTracks();
    emit changed();
    emit pageStateChanged();
}

void PlaylistDetailViewModel::showVisibleTracks()
{
    QList<Track> shown;
    // Without a row swiped away the page shows the playlist's own list,
    // shared rather than copied: 10k tracks are 3 MB of it.
    if (playlist_ && removed_.isEmpty()) {
        shown = playlist_->tracks;
    } else if (playlist_) {
        shown.reserve(playlist_->tracks.size());
        for (const Track &track : playlist_->tracks)
            if (!removed_.contains(track.id))
                shown.append(track);
    }
    visible_->setTracks(std::move(shown));
}

void PlaylistDetailViewModel::refresh()
{
    refresh_->start(playlistDetailProvider(playlistId_));
}

void PlaylistDetailViewModel::playAll()
{
    if (playlist_ && !playlist_->tracks.isEmpty())
        playTracks(container(), playlist_->tracks, 0);
}

void PlaylistDetailViewModel::shuffleAll()
{
    if (playlist_ && !playlist_->tracks.isEmpty())
        shuffleTracks(container(), playlist_->tracks);
}

void PlaylistDetailViewModel::playFrom(int row)
{
    if (row >= 0 && row < visible_->rowCount())
        playTracks(container(), visible_->tracks(), row);
}

void PlaylistDetailViewModel::removeTrack(int row)
{
    if (row < 0 || row >= visible_->rowCount())
        return;
    // Copied before removeAt, after which the row holds another track or none.
    const QString trackId = visible_->tracks().at(row).id;
    // Remembered by id, so a value that arrives before the backend has removed the track does not
    // show it again.
    removed_.insert(trackId);
    visible_->removeAt(row);
    removeTrackById(trackId);
}

QCoro::Task<> PlaylistDetailViewModel::removeTrackById(QString trackId)
{
    const ShownPage page(this, container());
    graph::ProviderContainer &graph = container();
    const QString playlistId = playlistId_;
    const auto repository = graph.read(playlistRepositoryProvider);
    try {
        co_await repository->removeTrackFromPlaylist(playlistId, trackId);
    } catch (const std::exception &error) {
        qCWarning(playlistsLog).noquote()
            << "[Playlist] Could not remove track" << trackId << ":" << error.what();
        // The API client has told the user why; the row comes back.
        if (page.stillShown() && playlistId == playlistId_) {
            // playlist_ was not trimmed by the removal, so forgetting the id is enough to bring
            // the row back at its place.
            removed_.remove(trackId);
            showVisibleTracks();
        }
        co_return;
    }
    // Whoever shows the playlist (a reopened page, the like button) reads
    // it again, whether this page is still open or not.
    graph.invalidate(playlistDetailProvider(playlistId));
}

void PlaylistDetailViewModel::moveTrack(int from, int to)
{
    const QList<Track> &shown = visible_->tracks();
    if (!playlist_ || from == to || from < 0 || to < 0 || from >= shown.size() ||
        to >= shown.size())
        return;
    // The repository moves by track id in the list it stores, which may
    // already differ from this page's copy (hidden rows, moves on their way).
    const QString trackId = shown.at(from).id;
    // The target is named by the track now at `to`, which turns a visible position into a stored
    // one. With B hidden from A, B, C, D, moving row 0 to 1 means A to C, stored 0 to 2. That
    // gives B, C, A, D, shown as C, A, D.
    const QString targetId = shown.at(to).id;
    const auto storedIndex = [this](const QString &id) {
        for (qsizetype i = 0; i < playlist_->tracks.size(); ++i)
            if (playlist_->tracks.at(i).id == id)
                return int(i);
        return -1;
    };
    const int storedFrom = storedIndex(trackId);
    const int storedTo = storedIndex(targetId);
    if (storedFrom < 0 || storedTo < 0)
        return;
    // Shown at once; the provider's next value confirms it.
    playlist_->tracks.move(storedFrom, storedTo);
    // `shown` refers to the model's own list and changes here, so both ids were copied beforehand.
    visible_->move(from, to);
    // Counted before the coroutine starts, because a QCoro task runs at once and could otherwise
    // finish and count down first.
    ++movesOnTheirWay_;
    moveTrackTo(trackId, targetId);
}

QCoro::Task<> PlaylistDetailViewModel::moveTrackTo(QString trackId, QString targetId)
{
    const ShownPage page(this, container());
    graph::ProviderContainer &graph = container();
    const QString playlistId = playlistId_;
    const auto repository = graph.read(playlistRepositoryProvider);
    try {
        co_await repository->reorderTrack(playlistId, std::move(trackId), std::move(targetId));
    } catch (const std::exception &error) {
        qCWarning(playlistsLog).noquote() << "[Playlist] Could not move the track:" << error.what();
    }
    if (page.stillShown() && playlistId == playlistId_ && movesOnTheirWay_ > 0)
        --movesOnTheirWay_;
    // Read again after a failure too: the page then shows the order kept.
    graph.invalidate(playlistDetailProvider(playlistId));
}

QString PlaylistDetailViewModel::shareLinkFor(QString webOrigin, const QString &playlistId)
{
    // An origin with or without a final slash gives the same link.
    if (webOrigin.endsWith(QLatin1Char('/')))
        webOrigin.chop(1);
    // Encoding keeps the id in one path segment: "a/b" becomes "a%2Fb".
    return webOrigin + QStringLiteral("/#/playlist/") +
           QString::fromUtf8(QUrl::toPercentEncoding(playlistId));
}

QString PlaylistDetailViewModel::shareLink() const
{
    return shareLinkFor(AppConfig::webOrigin(), playlistId_);
}

void PlaylistDetailViewModel::share()
{
    // No share sheet on this desktop: the link goes to the clipboard.
    QGuiApplication::clipboard()->setText(shareLink());
    SnackBarHelper::showSnackBar(QStringLiteral("Link copied to the clipboard"));
}

// True means the change was sent, not that it was stored: a later failure is only logged.
bool PlaylistDetailViewModel::save(const QString &name, bool isPublic)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !playlist_)
        return false;
    saveDetails(trimmed, isPublic);
    return true;
}

QCoro::Task<> PlaylistDetailViewModel::saveDetails(QString name, bool isPublic)
{
    graph::ProviderContainer &graph = container();
    const QString playlistId = playlistId_;
    // The update takes a description too, so the current one is passed along unchanged. save() has
    // checked that playlist_ is set, and this runs before the first wait.
    const std::optional<QString> description = playlist_->description;
    const auto repository = graph.read(playlistRepositoryProvider);
    try {
        co_await repository->updatePlaylist(playlistId, std::move(name), description, isPublic);
    } catch (const std::exception &error) {
        qCWarning(playlistsLog).noquote()
            << "[Playlist] Could not save the playlist:" << error.what();
        co_return;
    }
    // The name and visibility appear on this page and on the library's cards, so both values are
    // read again.
    graph.invalidate(playlistDetailProvider(playlistId));
    graph.invalidate(allPlaylistsProvider);
}

void PlaylistDetailViewModel::deletePlaylist()
{
    if (playlist_)
        deleteAndLeave();
}

QCoro::Task<> PlaylistDetailViewModel::deleteAndLeave()
{
    const ShownPage page(this, container());
    graph::ProviderContainer &graph = container();
    const QString playlistId = playlistId_;
    const auto repository = graph.read(playlistRepositoryProvider);
    try {
        co_await repository->deletePlaylist(playlistId);
    } catch (const std::exception &error) {
        qCWarning(playlistsLog).noquote()
            << "[Playlist] Could not delete the playlist:" << error.what();
        co_return;
    }
    // Unmarked only once the backend has let the playlist go.
    try {
        // Has its own try block, so a failure here does not keep the deleted playlist in the
        // library list or the user on its page.
        co_await graph.readNotifier(offlinePlaylistsProvider)->removePlaylist(playlistId);
    } catch (const std::exception &error) {
        qCWarning(playlistsLog).noquote()
            << "[Playlist] Could not unmark the deleted playlist:" << error.what();
    }
    graph.invalidate(allPlaylistsProvider);
    // The list is refreshed in either case, but a user who has already left the page is not pulled
    // to the library.
    if (page.stillShown())
        graph.read(appRouterProvider)->go(QStringLiteral("/library"));
}

} // namespace orvo
