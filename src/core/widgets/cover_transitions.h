#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// Covers shared between two views under one tag ("album_cover_" + id): the
// card's cover flies into the page's when the page opens, and back when the
// page closes while the card is still there. The flight itself is drawn by
// the shell, which listens to `flight`; rectangles are in scene coordinates.
class CoverTransitions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // How long a departed cover waits for its page: a page that takes longer
    // to show its cover opens without the flight.
    static constexpr qint64 kArrivalWindowMs = 2000;

    explicit CoverTransitions(QObject *parent = nullptr) : QObject(parent) {}

    // A card was chosen: its cover leaves for the page of `tag`.
    Q_INVOKABLE void depart(const QString &tag, QQuickItem *cover, const QString &imageUrl,
                            qreal radius);
    // The page of `tag` shows its cover: the departed cover lands on it.
    Q_INVOKABLE void arrive(const QString &tag, QQuickItem *cover, qreal radius);
    // The page of `tag` closes: its cover goes back to the card it came from
    // when that card is still shown.
    Q_INVOKABLE void leave(const QString &tag, QQuickItem *cover);

signals:
    void flight(const QString &imageUrl, const QRectF &from, qreal fromRadius, const QRectF &to,
                qreal toRadius);

private:
    struct Departure {
        QString tag;
        QPointer<QQuickItem> card;
        QString imageUrl;
        qreal radius = 0;
        QRectF rect;
        QElapsedTimer since;
        bool landed = false;
        qreal pageRadius = 0;
    };
    Departure departure_;
};

} // namespace orvo
