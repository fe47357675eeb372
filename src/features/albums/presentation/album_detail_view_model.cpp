#include "features/albums/presentation/album_detail_view_model.h"

#include "core/router/shown_page.h"
#include "features/albums/data/album_repository_provider.h"
#include "features/tracks/presentation/catalogue_actions.h"

namespace orvo {

AlbumDetailViewModel::AlbumDetailViewModel(QObject *parent)
    : GraphViewModel(parent), tracks_(new TrackListModel(this))
{
}

void AlbumDetailViewModel::setAlbumId(const QString &id)
{
    if (id == albumId_)
        return;
    albumId_ = id;
    clearWatches();
    album_.reset();
    emit albumIdChanged();
    watch(albumDetailProvider(id), [this](const graph::AsyncValue<std::optional<Album>> &state) {
        // A reload keeps what was shown until the new answer is there.
        loading_ = state.isLoading() && !state.value();
        errorText_ = state.hasError() ? state.errorText() : QString();
        if (state.hasError())
            album_.reset();
        else if (state.value())
            album_ = *state.value();
        const bool hasAlbum = album_ && *album_;
        tracks_->setTracks(hasAlbum ? (*album_)->tracks : QList<Track>());
        emit changed();
    });
}

QString AlbumDetailViewModel::status() const
{
    if (!errorText_.isEmpty())
        return QStringLiteral("error");
    if (loading_ || !album_)
        return QStringLiteral("loading");
    return *album_ ? QStringLiteral("ready") : QStringLiteral("notFound");
}

QString AlbumDetailViewModel::title() const
{
    return album_ && *album_ ? (*album_)->title : QString();
}

QString AlbumDetailViewModel::artistName() const
{
    return album_ && *album_ ? (*album_)->artistName.value_or(QString()) : QString();
}

QString AlbumDetailViewModel::coverUrl() const
{
    return album_ && *album_ ? (*album_)->coverUrl.value_or(QString()) : QString();
}

QString AlbumDetailViewModel::yearLine() const
{
    if (!album_ || !*album_)
        return {};
    const std::optional<QString> &date = (*album_)->releaseDate;
    return QStringLiteral("Album • ") + (date ? date->left(4) : QStringLiteral("Unknown year"));
}

void AlbumDetailViewModel::play()
{
    playFrom(0);
}

void AlbumDetailViewModel::playFrom(int index)
{
    const QList<Track> &all = tracks_->tracks();
    if (all.isEmpty() || index < 0 || index >= all.size())
        return;
    catalogue::playTracks(container(), all, index);
}

void AlbumDetailViewModel::shuffle()
{
    if (!tracks_->tracks().isEmpty())
        _shuffle(tracks_->tracks());
}

QCoro::Task<> AlbumDetailViewModel::_shuffle(QList<Track> tracks)
{
    co_await catalogue::shuffleTracks(container(), std::move(tracks));
}

void AlbumDetailViewModel::openArtist()
{
    if (album_ && *album_)
        catalogue::pushIfId(container(), QStringLiteral("/artist/"), (*album_)->artistId);
}

void AlbumDetailViewModel::refresh()
{
    if (!refreshing_ && !albumId_.isEmpty())
        _refresh();
}

QCoro::Task<> AlbumDetailViewModel::_refresh()
{
    const ShownPage page(this, container());
    refreshing_ = true;
    emit refreshingChanged();
    auto &graph = container();
    const auto provider = albumDetailProvider(albumId_);
    graph.invalidate(provider);
    try {
        co_await graph.readFuture(provider);
    } catch (const std::exception &) {
        // The page shows the error itself.
    }
    if (!page.stillShown())
        co_return;
    refreshing_ = false;
    emit refreshingChanged();
}

} // namespace orvo
