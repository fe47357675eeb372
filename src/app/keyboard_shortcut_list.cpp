/*
 * Turns the shortcut table into maps that QML can read, leaving out the key codes, modifiers and
 * actions it does not show.
 */
#include "app/keyboard_shortcut_list.h"

#include "app/keyboard_shortcuts.h"

#include <QVariantMap>

namespace orvo {

QVariantList KeyboardShortcutList::entries()
{
    QVariantList list;
    for (const KeyboardShortcut &shortcut : keyboardShortcuts())
        list.append(QVariantMap{{QStringLiteral("keys"), shortcut.keys},
                                {QStringLiteral("description"), shortcut.description}});
    return list;
}

} // namespace orvo
