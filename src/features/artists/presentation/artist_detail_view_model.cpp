/*
 * Turns the artist id set by the page into a watch on artistDetailProvider and keeps the latest
 * answer in artist_, which the getters read. Without an artist they return empty values.
 */
#include "features/artists/presentation/artist_detail_view_model.h"

#include "features/artists/artists_providers.h"

namespace orvo {

ArtistDetailViewModel::ArtistDetailViewModel(QObject *parent)
    : GraphViewModel(parent), albums_(new AlbumListModel(this))
{
}

void ArtistDetailViewModel::setArtistId(const QString &id)
{
    if (id == artistId_)
        return;
    artistId_ = id;
    // The old watch has to go before the new one starts, or a late answer for the previous artist
    // could replace the new one.
    clearWatches();
    artist_.reset();
    emit artistIdChanged();
    watch(artistDetailProvider(id), [this](const graph::AsyncValue<std::optional<Artist>> &value) {
        state_ = pageStateOf(value);
        // Ready can still mean no artist: the lookup gives std::nullopt when neither source nor
        // cache had one.
        artist_ = state_.status == PageState::Ready ? *value.value() : std::nullopt;
        albums_->setAlbums(artist_ ? artist_->albums : QList<Album>());
        emit changed();
    });
}

QString ArtistDetailViewModel::name() const
{
    return artist_ ? artist_->name : QString();
}

QString ArtistDetailViewModel::imageUrl() const
{
    return artist_ ? artist_->imageUrl.value_or(QString()) : QString();
}

QString ArtistDetailViewModel::disambiguation() const
{
    return artist_ ? artist_->disambiguation.value_or(QString()) : QString();
}

QStringList ArtistDetailViewModel::genres() const
{
    return artist_ ? artist_->genres.mid(0, shownGenres) : QStringList();
}

} // namespace orvo
