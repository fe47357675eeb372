#pragma once

#include <QList>
#include <QString>
#include <Qt>

#include <optional>

namespace orvo {

// What a global key does.
enum class ShortcutAction {
    playPause,
    next,
    previous,
    volumeUp,
    volumeDown,
    mute,
    likeCurrentTrack,
    close,
    search
};

// One global key: the key with exactly these modifiers, its action, and how
// the settings screen and the README name it.
struct KeyboardShortcut {
    int key;
    Qt::KeyboardModifiers modifiers;
    ShortcutAction action;
    QString keys;
    QString description;
};

// The program's global keys. They act only on key presses no focused control
// took: Space in a text field types a space, Space on a button presses it.
const QList<KeyboardShortcut> &keyboardShortcuts();

// The action of a key press, if any. The keypad flag is ignored.
std::optional<ShortcutAction> shortcutActionFor(int key, Qt::KeyboardModifiers modifiers);

} // namespace orvo
