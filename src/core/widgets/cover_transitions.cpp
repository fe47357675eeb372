/*
 * Tracks a single cover flight at a time in departure_. depart() records the card, arrive()
 * matches the page's cover to it and emits the flight, and leave() emits the reverse and clears
 * the record. A new departure replaces the previous one.
 */
#include "core/widgets/cover_transitions.h"

#include <utility>

namespace orvo {

namespace {

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool shown(const QQuickItem *item)
{
    return item && item->isVisible() && item->window() && item->width() > 0 &&
           item->height() > 0;
}

} // namespace

void CoverTransitions::depart(const QString &tag, QQuickItem *cover, const QString &imageUrl,
                              qreal radius)
{
    if (!shown(cover))
        return;
    // The rectangle is taken now, so the outward flight starts where the card was when chosen,
    // even if it has since moved or gone.
    departure_ = Departure{.tag = tag,
                           .card = cover,
                           .imageUrl = imageUrl,
                           .radius = radius,
                           .rect = sceneRect(cover),
                           .since = {},
                           .landed = false,
                           .pageRadius = 0};
    departure_.since.start();
}

void CoverTransitions::arrive(const QString &tag, QQuickItem *cover, qreal radius)
{
    // A cover that is not yet shown leaves the record untouched, so another call within the window
    // can still land. Once landed, further arrivals are ignored.
    if (departure_.tag != tag || departure_.landed || !departure_.since.isValid() ||
        departure_.since.elapsed() > kArrivalWindowMs || !shown(cover))
        return;
    departure_.landed = true;
    departure_.pageRadius = radius;
    emit flight(departure_.imageUrl, departure_.rect, departure_.radius, sceneRect(cover), radius);
}

void CoverTransitions::leave(const QString &tag, QQuickItem *cover)
{
    if (departure_.tag != tag || !departure_.landed || !shown(cover))
        return;
    // Cleared before the card is checked, so one landing gives at most one return flight. The
    // guarded pointer is null if the card was destroyed.
    const Departure back = std::exchange(departure_, Departure{});
    if (!shown(back.card))
        return;
    emit flight(back.imageUrl, sceneRect(cover), back.pageRadius, sceneRect(back.card),
                back.radius);
}

} // namespace orvo
