#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace orvo {

// The global error messenger: services raise the red snack bar through it
// without a screen at hand. The root view attaches its snack-bar host as the
// messenger; until then messages are dropped.
class SnackBarHelper {
public:
    // What the root view attaches: an object with a method
    // `showErrorSnackBar(message)` (a QML function taking one value) that
    // replaces the message shown.
    static QPointer<QObject> &scaffoldMessengerKey();

    static void _showSnackBar(const QString &message);
};

} // namespace orvo
