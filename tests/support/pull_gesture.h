#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace orvo::testing {

// Drags `list` (a Flickable) down from its middle until it is pulled at
// least `pull` past its top, then lets go: a listener's pull-to-refresh.
inline void pullDown(QQuickWindow *window, QQuickItem *list, qreal pull)
{
    QPoint at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    for (int step = 0; step < 200 && -list->property("verticalOvershoot").toReal() < pull; ++step) {
        at.ry() += 4;
        QTest::mouseMove(window, at, 10);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at, 10);
}

} // namespace orvo::testing
