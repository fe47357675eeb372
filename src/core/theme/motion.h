#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The one answer to "may something move on its own now?": every perpetual
// animation (moving gradient, shimmer, spinners) binds its `running` to
// `animate`. Nothing moves while the window is hidden or minimised (no one
// sees it, and the software renderer would still repaint), nor when the
// listener asked the system for reduced motion.
//
// Reduced motion comes from ORVO_REDUCED_MOTION when set ("1" on, "0" off),
// else from the platform: on Windows the "Show animations in Windows"
// setting, on Linux the desktop's enable-animations setting read through the
// settings portal (and followed when it changes).
class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool animate READ animate NOTIFY animateChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit Motion(QObject *parent = nullptr);

    bool animate() const { return windowShown() && !reducedMotion_; }
    bool reducedMotion() const { return reducedMotion_; }
    QWindow *window() const { return window_; }
    // The window whose visibility counts; none counts as shown.
    void setWindow(QWindow *window);

signals:
    void animateChanged();
    void reducedMotionChanged();
    void windowChanged();

private:
    bool windowShown() const;
    void update(bool reducedMotion);
    void followPlatform();

    QPointer<QWindow> window_;
    QMetaObject::Connection visibilityConnection_;
    bool reducedMotion_ = false;
    bool animate_ = true;
};

} // namespace orvo
