#include "app/shortcut_handler.h"

#include "app/keyboard_shortcuts.h"
#include "features/player/presentation/player_view_model.h"

namespace orvo {

namespace {
constexpr double volumeStep = 0.05;
} // namespace

ShortcutHandler::ShortcutHandler(QObject *parent)
    : GraphViewModel(parent), player_(new PlayerViewModel(this))
{
}

ShortcutHandler::ShortcutHandler(graph::ProviderContainer &container, QObject *parent)
    : GraphViewModel(container, parent), player_(new PlayerViewModel(container, this))
{
}

bool ShortcutHandler::handleKey(int key, int modifiers)
{
    const auto action = shortcutActionFor(key, Qt::KeyboardModifiers(modifiers));
    if (!action)
        return false;
    switch (*action) {
    case ShortcutAction::playPause:
        player_->togglePlay();
        break;
    case ShortcutAction::next:
        player_->skipToNext();
        break;
    case ShortcutAction::previous:
        player_->skipToPrevious();
        break;
    case ShortcutAction::volumeUp:
        player_->changeVolumeBy(volumeStep);
        break;
    case ShortcutAction::volumeDown:
        player_->changeVolumeBy(-volumeStep);
        break;
    case ShortcutAction::mute:
        player_->toggleMute();
        break;
    case ShortcutAction::likeCurrentTrack:
        player_->toggleLike();
        break;
    case ShortcutAction::close:
        emit closeRequested();
        break;
    case ShortcutAction::search:
        emit searchRequested();
        break;
    }
    return true;
}

} // namespace orvo
