/*
 * Backs the album page: setAlbumId watches the detail provider for one id, and each value it
 * delivers updates the page state, the album and the track model together. The getters and play
 * actions only read that result.
 */
#include "features/albums/presentation/album_detail_view_model.h"

#include "core/router/app_router_provider.h"
#include "core/router/locations.h"
#include "features/albums/albums_providers.h"
#include "features/player/player_providers.h"

namespace orvo {

AlbumDetailViewModel::AlbumDetailViewModel(QObject *parent)
    : GraphViewModel(parent), tracks_(new TrackListModel(this)),
      refresh_(new PageRefresh(this, container()))
{
    // pageState combines state_ with the running flag of the refresh, so a change in either must
    // notify.
    connect(refresh_, &PageRefresh::runningChanged, this, &AlbumDetailViewModel::pageStateChanged);
}

void AlbumDetailViewModel::setAlbumId(const QString &id)
{
    if (id == albumId_)
        return;
    albumId_ = id;
    clearWatches();
    album_.reset();
    emit albumIdChanged();
    watch(albumDetailProvider(id), [this](const graph::AsyncValue<std::optional<Album>> &value) {
        state_ = pageStateOf(value);
        // The value is dereferenced only when Ready; it is itself optional, hence the album_
        // checks in the getters.
        album_ = state_.status == PageState::Ready ? *value.value() : std::nullopt;
        // The model is filled before changed is emitted, because allTracks reads from it when
        // notified.
        tracks_->setTracks(album_ ? album_->tracks : QList<Track>());
        emit changed();
        emit pageStateChanged();
    });
}

QString AlbumDetailViewModel::title() const
{
    return album_ ? album_->title : QString();
}

QString AlbumDetailViewModel::artistName() const
{
    return album_ ? album_->artistName.value_or(QString()) : QString();
}

QString AlbumDetailViewModel::coverUrl() const
{
    return album_ ? album_->coverUrl.value_or(QString()) : QString();
}

QString AlbumDetailViewModel::yearLine() const
{
    if (!album_)
        return {};
    const std::optional<QString> &date = album_->releaseDate;
    // "1997-05-20" gives "1997".
    return QStringLiteral("Album • ") + (date ? date->left(4) : QStringLiteral("Unknown year"));
}

void AlbumDetailViewModel::play()
{
    playFrom(0);
}

void AlbumDetailViewModel::playFrom(int index)
{
    const QList<Track> &all = tracks_->tracks();
    // With 12 tracks the valid indexes are 0 to 11; play() relies on the empty check.
    if (all.isEmpty() || index < 0 || index >= all.size())
        return;
    playTracks(container(), all, index);
}

void AlbumDetailViewModel::shuffle()
{
    if (!tracks_->tracks().isEmpty())
        shuffleTracks(container(), tracks_->tracks());
}

void AlbumDetailViewModel::openArtist()
{
    if (album_)
        pushIfId(container(), &locations::artist, album_->artistId);
}

void AlbumDetailViewModel::refresh()
{
    // Uses the same provider and id that setAlbumId watches, so the new album arrives through that
    // callback.
    if (!albumId_.isEmpty())
        refresh_->start(albumDetailProvider(albumId_));
}

} // namespace orvo
