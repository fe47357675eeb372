/*
 * Turns static calls from anywhere in the process into one signal on a single shared messenger
 * object. Both convenience methods fill in a SnackBar and pass it to show(), the one place that
 * emits.
 */
#include "core/utils/snack_bar_helper.h"

#include <QQmlEngine>

namespace orvo {

SnackBarHelper *SnackBarHelper::scaffoldMessengerKey()
{
    static SnackBarHelper *messenger = [] {
        auto *helper = new SnackBarHelper;
        // Shared by every engine of the process; no engine may delete it.
        QQmlEngine::setObjectOwnership(helper, QQmlEngine::CppOwnership);
        return helper;
    }();
    return messenger;
}

void SnackBarHelper::_showSnackBar(const QString &message)
{
    // The duration is left out, so the struct's default of 4000 ms applies.
    show({.text = message, .color = QColor::fromRgba(0xFFEF4444), .error = true});
}

void SnackBarHelper::showSnackBar(const QString &message, std::chrono::milliseconds duration,
                                  const QColor &color)
{
    show({.text = message, .durationMs = int(duration.count()), .color = color});
}

void SnackBarHelper::show(const SnackBar &snackBar)
{
    emit scaffoldMessengerKey()->snackBarRequested(snackBar);
}

} // namespace orvo
