/*
 * Follows the download state of one track: setting an id replaces the subscription to that id's
 * provider, whose values feed the downloaded flag.
 */
#include "features/player/presentation/track_tile_view_model.h"

#include "features/downloads/downloads_providers.h"

namespace orvo {

void TrackTileViewModel::setTrackId(const QString &trackId)
{
    if (trackId == trackId_)
        return;
    trackId_ = trackId;
    emit trackIdChanged();
    subscription_ = Subscription();
    // Cleared first, so a row given another track does not show the previous one's state.
    setDownloaded(false);
    if (trackId.isEmpty())
        return;
    subscription_ = container().listen(
        isTrackDownloadedProvider(trackId),
        [this](const graph::AsyncValue<bool> &downloaded) {
            setDownloaded(downloaded.hasValue() && *downloaded.value());
        },
        true);
}

void TrackTileViewModel::setDownloaded(bool downloaded)
{
    if (downloaded == downloaded_)
        return;
    downloaded_ = downloaded;
    emit downloadedChanged();
}

} // namespace orvo
