#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace orvo {

// One snack bar to show: its text, how long it stays, its background colour
// and whether it carries the error icon.
struct SnackBar {
    Q_GADGET
    QML_VALUE_TYPE(snackBar)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int durationMs MEMBER durationMs)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(bool error MEMBER error)

public:
    QString text;
    int durationMs = 4000;
    QColor color = QColor::fromRgba(0xFF252530);
    bool error = false;

    bool operator==(const SnackBar &other) const = default;
};

// The global messenger: services and view models raise snack bars through it
// without a screen at hand. The root view's snack-bar host connects to
// snackBarRequested; with no host connected, requests are dropped.
class SnackBarHelper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The one messenger is SnackBarHelper::scaffoldMessengerKey()")

public:
    static SnackBarHelper *scaffoldMessengerKey();

    // The red error snack bar with the error-outline icon.
    static void _showSnackBar(const QString &message);
    // A plain snack bar (4 s by default); give a colour for a coloured one.
    static void showSnackBar(const QString &message,
                             std::chrono::milliseconds duration = std::chrono::seconds(4),
                             const QColor &color = QColor::fromRgba(0xFF252530));
    static void show(const SnackBar &snackBar);

signals:
    void snackBarRequested(const orvo::SnackBar &snackBar);

private:
    using QObject::QObject;
};

} // namespace orvo
