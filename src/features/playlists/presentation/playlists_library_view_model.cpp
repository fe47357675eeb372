#include "features/playlists/presentation/playlists_library_view_model.h"

#include "core/router/shown_page.h"
#include "features/playlists/providers/playlist_providers.h"

namespace orvo {

PlaylistsLibraryViewModel::PlaylistsLibraryViewModel(QObject *parent) : GraphViewModel(parent)
{
    watch(allPlaylistsProvider, [this](const graph::AsyncValue<QList<Playlist>> &value) {
        // A reload keeps the cards until the new list arrives.
        if (value.isLoading() && status_ != QLatin1String("loading"))
            return;
        if (value.hasError()) {
            status_ = QStringLiteral("error");
            playlists_.clear();
        } else if (value.hasValue()) {
            status_ = QStringLiteral("data");
            playlists_.clear();
            for (const Playlist &playlist : *value.value())
                playlists_.append(QVariantMap{
                    {QStringLiteral("id"), playlist.id},
                    {QStringLiteral("name"), playlist.name},
                    {QStringLiteral("trackCount"), playlist.trackCount},
                    {QStringLiteral("coverUrl"), playlist.coverUrl.value_or(QString())},
                    {QStringLiteral("isPublic"), playlist.isPublic},
                });
        }
        emit changed();
    });
}

void PlaylistsLibraryViewModel::refresh()
{
    _refresh();
}

QCoro::Task<> PlaylistsLibraryViewModel::_refresh()
{
    const ShownPage page(this, container());
    refreshing_ = true;
    emit refreshingChanged();
    container().invalidate(allPlaylistsProvider);
    try {
        co_await container().readFuture(allPlaylistsProvider);
    } catch (const std::exception &) {
        // The page shows the error itself.
    }
    if (!page.stillShown())
        co_return;
    refreshing_ = false;
    emit refreshingChanged();
}

} // namespace orvo
