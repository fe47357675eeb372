/*
 * Checks when CoverTransitions sends a cover flying between a card and a page. A departure stores
 * the card's item, picture address and corner radius under a tag; an arrival under the same tag
 * sends the flight there, and leaving the page sends the flight back. The tests read the flights
 * from a signal spy, whose arguments are the picture, the start rectangle and radius, then the end
 * rectangle and radius.
 */
#include "core/widgets/cover_transitions.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using orvo::CoverTransitions;

namespace {

// A window holding a card's cover and a page's cover.
struct Covers {
    Covers()
    {
        window.resize(800, 600);
        // Both covers sit directly in the window's content item, so their positions are also the
        // window coordinates expected in the flights.
        card->setParentItem(window.contentItem());
        card->setPosition({16, 300});
        card->setSize({150, 150});
        page->setParentItem(window.contentItem());
        page->setPosition({0, 0});
        page->setSize({800, 300});
    }

    // Declared first so that it is destroyed last, after the items placed in it.
    QQuickWindow window;
    // Held by a smart pointer so that a test can destroy the card while the transition still knows
    // of it.
    std::unique_ptr<QQuickItem> card = std::make_unique<QQuickItem>();
    std::unique_ptr<QQuickItem> page = std::make_unique<QQuickItem>();
    CoverTransitions transitions;
    // Has to follow transitions, which it connects to as it is initialised.
    QSignalSpy flights{&transitions, &CoverTransitions::flight};
};

TEST(CoverTransitions, TheCardsCoverFliesToItsPageAndBack)
{
    Covers covers;
    covers.transitions.depart("album_cover_7", covers.card.get(), "http://x/c.jpg", 12);
    covers.transitions.arrive("album_cover_7", covers.page.get(), 0);
    ASSERT_EQ(covers.flights.size(), 1);
    // Taking the flight out empties the spy, so the next size check counts the way back alone.
    const QList<QVariant> there = covers.flights.takeFirst();
    EXPECT_EQ(there.at(0).toString(), "http://x/c.jpg");
    EXPECT_EQ(there.at(1).toRectF(), QRectF(16, 300, 150, 150));
    EXPECT_EQ(there.at(2).toReal(), 12);
    EXPECT_EQ(there.at(3).toRectF(), QRectF(0, 0, 800, 300));
    EXPECT_EQ(there.at(4).toReal(), 0);

    covers.transitions.leave("album_cover_7", covers.page.get());
    ASSERT_EQ(covers.flights.size(), 1);
    const QList<QVariant> back = covers.flights.takeFirst();
    EXPECT_EQ(back.at(1).toRectF(), QRectF(0, 0, 800, 300));
    EXPECT_EQ(back.at(3).toRectF(), QRectF(16, 300, 150, 150));
    // The way back ends with the card's own radius of 12, kept since the departure; leave is not
    // given it.
    EXPECT_EQ(back.at(4).toReal(), 12);

    // Once home, the cover does not fly again.
    covers.transitions.leave("album_cover_7", covers.page.get());
    EXPECT_TRUE(covers.flights.isEmpty());
}

TEST(CoverTransitions, NoFlightWithoutBothEnds)
{
    // Every row starts after the card has departed, and each act then spoils one condition for a
    // flight.
    const struct {
        const char *name;
        std::function<void(Covers &)> act;
    } cases[] = {
        {"another album's page",
         [](Covers &c) { c.transitions.arrive("album_cover_8", c.page.get(), 0); }},
        {"a page shown twice",
         [](Covers &c) {
             c.transitions.arrive("album_cover_7", c.page.get(), 0);
             // The first arrival does fly. Clearing it leaves only what the second arrival adds,
             // which must be nothing.
             c.flights.clear();
             c.transitions.arrive("album_cover_7", c.page.get(), 0);
         }},
        {"a hidden page cover",
         [](Covers &c) {
             c.page->setVisible(false);
             c.transitions.arrive("album_cover_7", c.page.get(), 0);
         }},
        {"a page closed before its cover showed",
         [](Covers &c) { c.transitions.leave("album_cover_7", c.page.get()); }},
        {"a card gone by the time the page closes",
         [](Covers &c) {
             // The page has to arrive first, or leaving would send no flight for another reason
             // and the row would prove nothing about the card.
             c.transitions.arrive("album_cover_7", c.page.get(), 0);
             c.flights.clear();
             c.card.reset();
             c.transitions.leave("album_cover_7", c.page.get());
         }},
        {"a card hidden by the time the page closes",
         [](Covers &c) {
             c.transitions.arrive("album_cover_7", c.page.get(), 0);
             c.flights.clear();
             // The card still exists and keeps its place here; being hidden is enough to cancel
             // the way back.
             c.card->setVisible(false);
             c.transitions.leave("album_cover_7", c.page.get());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new set for each row, so no departure or arrival is remembered from the row before.
        Covers covers;
        covers.transitions.depart("album_cover_7", covers.card.get(), "http://x/c.jpg", 12);
        c.act(covers);
        EXPECT_TRUE(covers.flights.isEmpty());
    }
}

} // namespace
