/*
 * Holds the track an options sheet is about and carries out the sheet's entries. Navigation
 * entries push a location on the router at once, while queueing runs as a coroutine that ends in a
 * snack bar message or, when the service answers false, in silence.
 */
#include "features/player/presentation/track_options_view_model.h"

#include "core/router/app_router_provider.h"
#include "core/router/locations.h"
#include "core/utils/log_categories.h"
#include "core/utils/snack_bar_helper.h"
#include "core/utils/token_redaction.h"
#include "features/player/player_providers.h"

#include <QDebug>

namespace orvo {

using namespace std::chrono_literals;

TrackOptionsViewModel::TrackOptionsViewModel(QObject *parent) : GraphViewModel(parent) {}

TrackOptionsViewModel::TrackOptionsViewModel(graph::ProviderContainer &container, QObject *parent)
    : GraphViewModel(container, parent)
{
}

void TrackOptionsViewModel::setTrack(const TrackItem &track)
{
    if (track.track() == track_)
        return;
    track_ = track.track();
    emit trackChanged();
}

void TrackOptionsViewModel::playNext()
{
    // The sheet closes at once; the work goes on without it.
    queueNext(&container(), track_);
}

// Static, with the track taken by value, so nothing here touches the view model, which may be
// destroyed while the service works. The container has to outlive the call.
QCoro::Task<> TrackOptionsViewModel::queueNext(graph::ProviderContainer *container, Track track)
{
    const auto service = container->read(playerServiceProvider);
    try {
        if (!co_await service->playNext(track))
            co_return;
    } catch (const std::exception &error) {
        // The error text goes both to the log and to the screen, so it is redacted once, before
        // either use.
        const QString text = redactToken(QString::fromUtf8(error.what()));
        qCWarning(playbackLog).noquote()
            << QStringLiteral("[TrackOptions] playNext ERROR: ") + text;
        SnackBarHelper::_showSnackBar(QStringLiteral("Exception: ") + text);
        co_return;
    }
    SnackBarHelper::showSnackBar(QStringLiteral("Playing next: ") + track.title, 2s);
}

void TrackOptionsViewModel::viewArtist()
{
    if (!track_.artistId.isEmpty())
        container().read(appRouterProvider)->push(locations::artist(track_.artistId));
}

void TrackOptionsViewModel::viewAlbum()
{
    // A missing album id and an empty one are both treated as no album.
    if (track_.albumId && !track_.albumId->isEmpty())
        container().read(appRouterProvider)->push(locations::album(*track_.albumId));
}

} // namespace orvo
