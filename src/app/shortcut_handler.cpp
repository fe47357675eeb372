/*
 * Looks up the action for a key press and carries it out at once on the calling thread. Player
 * actions are function calls that receive the graph container, while close and search are signals
 * the views must connect to.
 */
#include "app/shortcut_handler.h"

#include "app/keyboard_shortcuts.h"
#include "features/player/player_providers.h"

namespace orvo {

namespace {
// Passed to changeVolumeBy() once per handled key press, as +0.05 or -0.05.
constexpr double volumeStep = 0.05;
} // namespace

ShortcutHandler::ShortcutHandler(QObject *parent) : GraphViewModel(parent) {}

ShortcutHandler::ShortcutHandler(graph::ProviderContainer &container, QObject *parent)
    : GraphViewModel(container, parent)
{
}

bool ShortcutHandler::handleKey(int key, int modifiers)
{
    const auto action = shortcutActionFor(key, Qt::KeyboardModifiers(modifiers));
    // A key without an action leaves here, before anything is called or emitted.
    if (!action)
        return false;
    switch (*action) {
    case ShortcutAction::playPause:
        togglePlayPause(container());
        break;
    case ShortcutAction::next:
        skipToNextTrack(container());
        break;
    case ShortcutAction::previous:
        skipToPreviousTrack(container());
        break;
    case ShortcutAction::volumeUp:
        changeVolumeBy(container(), volumeStep);
        break;
    case ShortcutAction::volumeDown:
        changeVolumeBy(container(), -volumeStep);
        break;
    case ShortcutAction::mute:
        toggleMute(container());
        break;
    case ShortcutAction::likeCurrentTrack:
        toggleLikeOfCurrentTrack(container());
        break;
    case ShortcutAction::close:
        emit closeRequested();
        break;
    case ShortcutAction::search:
        emit searchRequested();
        break;
    }
    // Says that an action matched; the player functions report nothing back here.
    return true;
}

} // namespace orvo
