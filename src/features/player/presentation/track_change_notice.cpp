/*
 * Watches the current media item and hands a track's title, artist and artwork to the notifier
 * when its id differs from the last one seen and the setting, playback and window checks all pass.
 */
#include "features/player/presentation/track_change_notice.h"

#include "core/providers/settings_providers.h"
#include "features/player/player_providers.h"

namespace orvo {

TrackChangeNotice::TrackChangeNotice(graph::ProviderContainer &container,
                                     std::function<bool()> windowActive,
                                     std::shared_ptr<DesktopNotifier> notifier, QObject *parent)
    : GraphViewModel(container, parent), windowActive_(std::move(windowActive)),
      notifier_(std::move(notifier))
{
    watch(currentMediaItemProvider,
          [this](const graph::AsyncValue<std::optional<MediaItem>> &item) {
              onCurrentItem(item.value() ? *item.value() : std::nullopt);
          });
}

void TrackChangeNotice::onCurrentItem(const std::optional<MediaItem> &item)
{
    // The same item loaded again (a repeat, a second load) is no change.
    if (!item || item->id == lastId_)
        return;
    // Stored before the checks below, so a track first seen while paused or with the window active
    // is not announced later when those conditions change.
    lastId_ = item->id;
    if (!container().read(trackChangeNoticeProvider) || !container().read(isPlayingProvider) ||
        windowActive_())
        return;
    notifier_->showTrackNotice(
        {item->title, item->artist.value_or(QString()), item->artUri.value_or(QUrl())});
}

} // namespace orvo
