/*
 * Holds the table of global keys and looks up the action for a key press in it. The settings list
 * is built from the same table, so a new row is both matched and listed.
 */
#include "app/keyboard_shortcuts.h"

namespace orvo {

const QList<KeyboardShortcut> &keyboardShortcuts()
{
    using enum ShortcutAction;
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const QList<KeyboardShortcut> table = {
        {Qt::Key_Space, Qt::NoModifier, playPause, QStringLiteral("Space"),
         QStringLiteral("Play / pause")},
        {Qt::Key_Right, Qt::ControlModifier, next, QStringLiteral("Ctrl+Right"),
         QStringLiteral("Next track")},
        {Qt::Key_Left, Qt::ControlModifier, previous, QStringLiteral("Ctrl+Left"),
         QStringLiteral("Previous track")},
        {Qt::Key_Up, Qt::ControlModifier, volumeUp, QStringLiteral("Ctrl+Up"),
         QStringLiteral("Volume up 5 %")},
        {Qt::Key_Down, Qt::ControlModifier, volumeDown, QStringLiteral("Ctrl+Down"),
         QStringLiteral("Volume down 5 %")},
        {Qt::Key_M, Qt::NoModifier, mute, QStringLiteral("M"), QStringLiteral("Mute / unmute")},
        {Qt::Key_L, Qt::ControlModifier, likeCurrentTrack, QStringLiteral("Ctrl+L"),
         QStringLiteral("Like the current track")},
        {Qt::Key_Escape, Qt::NoModifier, close, QStringLiteral("Escape"),
         QStringLiteral("Close the now playing screen or a sheet")},
        {Qt::Key_F, Qt::ControlModifier, search, QStringLiteral("Ctrl+F"),
         QStringLiteral("Search")},
    };
    return table;
}

std::optional<ShortcutAction> shortcutActionFor(int key, Qt::KeyboardModifiers modifiers)
{
    // Arrows on the numeric keypad carry the keypad flag; without it, Ctrl with keypad Right
    // matches "Next track" too.
    const Qt::KeyboardModifiers relevant = modifiers & ~Qt::KeypadModifier;
    for (const KeyboardShortcut &shortcut : keyboardShortcuts()) {
        // The modifiers must be equal, not just included: Ctrl+Shift+Right finds nothing.
        if (shortcut.key == key && shortcut.modifiers == relevant)
            return shortcut.action;
    }
    return std::nullopt;
}

} // namespace orvo
