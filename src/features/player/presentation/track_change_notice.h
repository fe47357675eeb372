#pragma once

#include "core/graph/graph_view_model.h"
#include "core/platform/desktop_notifier.h"
#include "features/player/domain/media_item.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

// Announces each new track on the desktop while the listener is elsewhere:
// only with the setting on, only while the window is not active, and only
// when the track changes during playback (a queue put back paused is no
// news).
class TrackChangeNotice : public graph::GraphViewModel {
    Q_OBJECT
public:
    TrackChangeNotice(graph::ProviderContainer &container, std::function<bool()> windowActive,
                      std::shared_ptr<DesktopNotifier> notifier, QObject *parent = nullptr);

private:
    void onCurrentItem(const std::optional<MediaItem> &item);

    std::function<bool()> windowActive_;
    std::shared_ptr<DesktopNotifier> notifier_;
    std::optional<QString> lastId_;
};

} // namespace orvo
