/*
 * Turns the provider's list of playlists into a page state and one map per playlist for QML. The
 * watch callback set up in the constructor is where state_ and playlists_ get written; refresh()
 * hands the same provider to refresh_ and touches neither.
 */
#include "features/playlists/presentation/playlists_library_view_model.h"

#include "features/playlists/playlists_providers.h"

namespace orvo {

PlaylistsLibraryViewModel::PlaylistsLibraryViewModel(QObject *parent)
    : GraphViewModel(parent), refresh_(new PageRefresh(this, container()))
{
    // pageState() mixes in refresh_->running(), so the property must be announced here even though
    // state_ itself has not changed.
    connect(refresh_, &PageRefresh::runningChanged, this,
            &PlaylistsLibraryViewModel::pageStateChanged);
    watch(allPlaylistsProvider, [this](const graph::AsyncValue<QList<Playlist>> &value) {
        // A reload keeps the cards until the new list arrives.
        if (value.isLoading() && value.value())
            return;
        state_ = pageStateOf(value);
        // Cleared before the status is checked, so a state other than Ready leaves no old cards
        // behind.
        playlists_.clear();
        if (state_.status == PageState::Ready)
            for (const Playlist &playlist : *value.value())
                playlists_.append(QVariantMap{
                    {QStringLiteral("id"), playlist.id},
                    {QStringLiteral("name"), playlist.name},
                    {QStringLiteral("trackCount"), playlist.trackCount},
                    {QStringLiteral("coverUrl"), playlist.coverUrl.value_or(QString())},
                    {QStringLiteral("isPublic"), playlist.isPublic},
                });
        emit changed();
        emit pageStateChanged();
    });
}

void PlaylistsLibraryViewModel::refresh()
{
    refresh_->start(allPlaylistsProvider);
}

} // namespace orvo
