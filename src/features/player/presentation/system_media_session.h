#pragma once

#include "core/async/subscription.h"
#include "core/graph/graph_view_model.h"
#include "core/platform/system_media_controls.h"
#include "features/player/domain/media_session_enums.h"

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

namespace orvo {

// Shows playback on the desktop's own media controls (media keys, the
// system's now-playing panel) and carries out what they ask through the
// player service, exactly as the player's buttons do.
class SystemMediaSession : public graph::GraphViewModel {
    Q_OBJECT
public:
    using ControlsFactory =
        std::function<std::unique_ptr<SystemMediaControls>(MediaControlsActions)>;

    // raise brings the program's window forward; quit ends the program.
    SystemMediaSession(graph::ProviderContainer &container, std::function<void()> raise,
                       std::function<void()> quit,
                       ControlsFactory makeControls = &SystemMediaControls::createForPlatform,
                       QObject *parent = nullptr);
    ~SystemMediaSession() override;

    // What the controls are given, from the player's state now.
    NowPlaying nowPlaying();
    SystemMediaControls &controls() { return *controls_; }

private:
    MediaControlsActions actions(std::function<void()> raise, std::function<void()> quit);
    // Changes arrive in bursts (a track change touches several streams): the
    // controls are brought up to date once, after the burst.
    void scheduleUpdate();

    std::unique_ptr<SystemMediaControls> controls_;
    bool updateScheduled_ = false;
    // Playing, processing state and queue index, as the controls last saw them.
    std::optional<std::tuple<bool, AudioProcessingState, int>> lastShownState_;
    bool skipSeekReplay_ = false;
    Subscription seeks_;
};

} // namespace orvo
