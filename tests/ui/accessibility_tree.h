#pragma once

// The window as assistive technologies see it: the QAccessible tree that
// the platform bridges (AT-SPI, UI Automation) expose.

#include <QAccessible>
#include <QQuickWindow>

#include <functional>
#include <vector>

namespace orvo::testing {

struct Node {
    QAccessibleInterface *iface;
    QString path;
};

inline QString describe(QAccessibleInterface *iface)
{
    QObject *object = iface->object();
    return QStringLiteral("%1[%2 \"%3\"]")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QString())
        .arg(object ? object->objectName() : QString())
        .arg(iface->text(QAccessible::Name));
}

// What a screen reader can reach of the window: every node of the
// accessibility tree that is not hidden, in tree order.
inline std::vector<Node> accessibleNodes(QQuickWindow *window)
{
    QAccessible::setActive(true);
    std::vector<Node> nodes;
    std::function<void(QAccessibleInterface *, const QString &)> walk =
        [&](QAccessibleInterface *iface, const QString &path) {
            if (!iface || !iface->isValid() || iface->state().invisible)
                return;
            const QString here = path + " > " + describe(iface);
            nodes.push_back({iface, here});
            for (int i = 0; i < iface->childCount(); ++i)
                walk(iface->child(i), here);
        };
    walk(QAccessible::queryAccessibleInterface(window), QString());
    return nodes;
}

// What a listener acts on: controls by role, and anything Tab reaches.
inline bool isInteractive(QAccessibleInterface *iface)
{
    switch (iface->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Slider:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::ListItem:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
        return true;
    default:
        return iface->state().focusable;
    }
}

// The last node in tree order that matches, which is on the page on top
// while another one is leaving; null when none does.
inline QAccessibleInterface *findNode(QQuickWindow *window,
                                      const std::function<bool(QAccessibleInterface *)> &matches)
{
    QAccessibleInterface *found = nullptr;
    for (const Node &node : accessibleNodes(window))
        if (matches(node.iface))
            found = node.iface;
    return found;
}

inline QAccessibleInterface *findNode(QQuickWindow *window, const QString &objectName)
{
    return findNode(window, [&](QAccessibleInterface *iface) {
        return iface->object() && iface->object()->objectName() == objectName;
    });
}

inline QAccessibleInterface *findNode(QQuickWindow *window, QAccessible::Role role,
                                      const QString &name)
{
    return findNode(window, [&](QAccessibleInterface *iface) {
        return iface->role() == role && iface->text(QAccessible::Name) == name;
    });
}

} // namespace orvo::testing
