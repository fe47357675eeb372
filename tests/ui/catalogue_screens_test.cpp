/*
 * Drives the search, album, artist and track pages with clicks, keys and route changes, and checks
 * what is shown, where the router stands and what the player has queued. Album, artist and track
 * lookups are replaced by coroutines that answer from in-memory tables, while search runs a
 * SearchRepository against a scripted server and takes its debounce from a delay the test releases
 * by hand. A test fills the tables and options first and builds its UiHarness from them
 * afterwards, so the harness goes away before the objects its overrides point to. Asynchronous
 * effects are awaited by polling on visible items, text, location or handler state.
 */
#include "features/albums/albums_providers.h"
#include "features/artists/artists_providers.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/player_providers.h"
#include "features/search/search_providers.h"
#include "features/tracks/tracks_providers.h"
#include "support/catalogue_rig.h"
#include "ui/ui_harness.h"

#include <QJsonArray>

using namespace orvo;
using namespace orvo::testing;
using namespace std::chrono_literals;

namespace {

// The search debounce, held until the test lets it pass.
class HeldDelay {
public:
    // The returned function keeps a pointer to this object, so the object must outlive whatever
    // holds the function. A call notes the duration at once and then starts a wait that ends at
    // the next release().
    SearchDelay delay()
    {
        return [this](std::chrono::milliseconds duration) {
            requested.push_back(duration);
            return wait(this);
        };
    }
    void release()
    {
        // The list is swapped out before anything fires, because a resumed coroutine may ask for
        // another delay straight away. That new wait lands in the emptied member and stays held
        // until the next release(), and the loop below never walks a list that is growing. With
        // nothing held, a release does nothing.
        auto held = std::exchange(held_, {});
        for (const auto &event : held)
            event->fire();
    }
    bool holding() const { return !held_.empty(); }

    // A release does not clear this, so its size counts the debounces asked for since the start of
    // the test, finished or not.
    std::vector<std::chrono::milliseconds> requested;

private:
    static QCoro::Task<> wait(HeldDelay *self)
    {
        // The list and the suspended coroutine share the event, so it stays alive through fire()
        // and the resumption, whichever of the two lets go first.
        auto event = std::make_shared<AsyncEvent>();
        self->held_.push_back(event);
        co_await *event;
    }
    std::vector<std::shared_ptr<AsyncEvent>> held_;
};

Track track(const QString &id, const QString &title)
{
    Track t;
    t.id = id;
    t.title = title;
    t.artistName = QStringLiteral("Artist of ") + title;
    // 185000 ms is 185 s, or 3 min 5 s, which the track page test expects to read as "3:05".
    t.durationMs = 185000;
    return t;
}

// Catalogue lookups from tables; the harness plays through the fake engine.
// An id starting with "loading" never answers, one starting with "failing"
// fails.
struct CatalogueScreens {
    explicit CatalogueScreens(QString location)
    {
        options.initialLocation = std::move(location);
        options.signedIn = true;
        // The overrides capture this object and read its tables when a lookup is made, so a test
        // can fill the tables after construction. The object must stay at the same address and
        // outlive the harness that uses the options.
        options.overrides = {
            graph::overrideWith(albumDetailProvider,
                                [this](graph::Ref, QString id) { return answer(albums, id); }),
            graph::overrideWith(artistDetailProvider,
                                [this](graph::Ref, QString id) { return answer(artists, id); }),
            graph::overrideWith(trackDetailProvider,
                                [this](graph::Ref, QString id) { return answer(tracks, id); }),
        };
    }

    // The lookups that never answered end now, with the window gone.
    ~CatalogueScreens()
    {
        // Firing lets the "loading" lookups run on past their co_await, and the next call lets
        // them finish. Both happen in the destructor body, while the event and the tables still
        // exist; a coroutine left suspended would otherwise be waiting on a destroyed member.
        never.fire();
        finishPendingTasks();
    }

    // The table and the id are taken by value because the coroutine can stay suspended long after
    // the caller has returned. The lookup therefore sees the table as it was when the call was
    // made. An id that is not in the table gives nullopt, which the pages show as not found.
    template <typename T>
    QCoro::Task<std::optional<T>> answer(QHash<QString, T> table, QString id)
    {
        if (id.startsWith(QLatin1String("loading")))
            co_await never;
        // The counter goes down only for "flaky" ids, since && stops before it for others. With
        // flakyFailures at 1, the first lookup compares 1 > 0 and throws, and the second compares
        // 0 > 0 and goes on to the table.
        if (id.startsWith(QLatin1String("failing")) ||
            (id.startsWith(QLatin1String("flaky")) && flakyFailures-- > 0))
            throw std::runtime_error("lookup failed");
        co_return table.contains(id) ? std::optional(table.value(id)) : std::nullopt;
    }

    QHash<QString, Album> albums;
    QHash<QString, Artist> artists;
    QHash<QString, Track> tracks;
    UiOptions options;
    // One event is shared by all "loading" lookups, so a single fire in the destructor ends them
    // together.
    AsyncEvent never;
    // How many lookups of a "flaky" id fail before it answers.
    int flakyFailures = 0;
};

std::shared_ptr<OrvoAudioHandler> handlerOf(UiHarness &ui)
{
    return ui.container().read(audioHandlerProvider);
}
// Empty until the handler has a current item, so tests poll has_value() after a click before they
// look inside.
std::optional<MediaItem> currentOf(UiHarness &ui)
{
    return handlerOf(ui)->mediaItem().value();
}

// Track ids and titles count from zero: album("x", ..., 4) holds x_t0 to x_t3, titled "Song 0" to
// "Song 3". A count of 0 leaves the track list empty. Passing QString() as the artist gives an
// optional that is set but holds an empty string, which is not the same as nullopt.
Album album(const QString &id, std::optional<QString> artistId, int trackCount)
{
    Album a;
    a.id = id;
    a.title = QStringLiteral("Album ") + id;
    a.artistId = std::move(artistId);
    a.artistName = QStringLiteral("Some Artist");
    a.releaseDate = QStringLiteral("1997-05-21");
    for (int n = 0; n < trackCount; ++n)
        a.tracks.append(
            track(QStringLiteral("%1_t%2").arg(id).arg(n), QStringLiteral("Song %1").arg(n)));
    a.trackCount = trackCount;
    return a;
}

// ---- search ----

class SearchScreenTest : public ::testing::Test {
protected:
    SearchScreenTest()
    {
        // The query is echoed into the titles, so the text on screen tells which request produced
        // it: "a" gives "a song", "a album" and "a band", and "ab" gives "ab song".
        rig.server.route("GET", "/api/search", [](const RecordedRequest &request) {
            const QString q = request.query.queryItemValue("q", QUrl::FullyDecoded);
            return ScriptedResponse::json(
                200,
                QJsonObject{
                    {"tracks", QJsonArray{QJsonObject{{"id", "qobuz_1"}, {"title", q + " song"}}}},
                    {"albums",
                     QJsonArray{QJsonObject{
                         {"id", "qobuz_a1"}, {"title", q + " album"}, {"artist_id", "77"}}}},
                    {"artists", QJsonArray{QJsonObject{{"id", "qobuz_77"}, {"name", q + " band"}}}},
                });
        });
        // Playlists reach the repository through the callback below and not through the server.
        // These values are what the playlist row turns into "3 tracks • Public".
        Playlist trip;
        trip.id = QStringLiteral("p1");
        trip.name = QStringLiteral("a trip");
        trip.isPublic = true;
        trip.trackCount = 3;
        auto repository = std::make_shared<SearchRepository>(
            rig.api, rig.db, [trip]() -> QCoro::Task<QList<Playlist>> { co_return {trip}; });
        // Appended to the lookups that CatalogueScreens has already put there; assigning a new
        // list would drop those.
        screens.options.overrides.push_back(
            graph::overrideWithValue(searchRepositoryProvider, repository));
        screens.options.overrides.push_back(
            graph::overrideWithValue(searchDelayProvider, delay.delay()));
    }

    // Types into the field and lets the debounce pass.
    void search(UiHarness &ui, const QString &text)
    {
        // The steps depend on their order: the spinner has to appear while the debounce is still
        // held, and a release before anything is held would do nothing and leave the search
        // waiting. A failed ASSERT ends this helper but not the test that called it.
        ui.setText("searchField", text);
        ASSERT_NE(ui.waitFor("pageSpinner"), nullptr);
        ASSERT_TRUE(waitUntil([&] { return delay.holding(); }));
        delay.release();
        ASSERT_NE(ui.waitFor("searchResults"), nullptr);
    }
    // Needs at least one recorded request, and looks at the latest one whatever its path.
    QString lastQuery() { return rig.server.requests().last().query.queryItemValue("q"); }
    static bool shown(UiHarness &ui, const char *name) { return ui.find(name) != nullptr; }

    // Members are destroyed in reverse order, so screens goes first and finishes its pending tasks
    // while the delay and the server they may still use are alive. Keep screens last.
    CatalogueRig rig;
    HeldDelay delay;
    CatalogueScreens screens{QStringLiteral("/search")};
};

TEST_F(SearchScreenTest, TypingShowsTheSpinnerThenTheSectionsInOrder)
{
    UiHarness ui(screens.options);
    ASSERT_TRUE(ui.waitForText("Discover"));

    // Blanks alone lead to the empty result text and not to "Discover", and no request is sent for
    // them.
    ui.setText("searchField", "   ");
    EXPECT_TRUE(ui.waitForText("No results found"));
    EXPECT_EQ(rig.server.count("GET", "/api/search"), 0);

    ui.setText("searchField", "a");
    ASSERT_NE(ui.waitFor("pageSpinner"), nullptr);
    EXPECT_FALSE(shown(ui, "searchResults"));
    ASSERT_TRUE(waitUntil([&] { return delay.holding(); }));
    // The full debounce has been asked for but not let through, so the request count on the next
    // line must still be zero.
    EXPECT_EQ(delay.requested.back(), 1200ms);
    EXPECT_EQ(rig.server.count("GET", "/api/search"), 0);
    delay.release();

    ASSERT_NE(ui.waitFor("sectionHeading_playlist"), nullptr);
    EXPECT_EQ(lastQuery(), "a");
    EXPECT_FALSE(shown(ui, "pageSpinner"));
    // Starts below zero so that a first heading at y = 0 would still pass. Scene coordinates make
    // the headings comparable even if they have different parents.
    qreal previous = -1;
    for (const char *section : {"track", "album", "artist", "playlist"}) {
        QQuickItem *heading = ui.find(QStringLiteral("sectionHeading_") + section);
        ASSERT_NE(heading, nullptr) << section;
        const qreal y = heading->mapToScene({0, 0}).y();
        EXPECT_GT(y, previous) << section;
        previous = y;
    }
    for (const char *text : {"Tracks", "Albums", "Artists", "Playlists", "a song", "a album",
                             "a band", "a trip", "3 tracks • Public"})
        EXPECT_TRUE(ui.showsText(QString::fromUtf8(text))) << text;
}

TEST_F(SearchScreenTest, ChipsFilterTheSectionsAndNeverTurnThemselvesOff)
{
    UiHarness ui(screens.options);
    search(ui, "a");
    ASSERT_NE(ui.waitFor("sectionHeading_track"), nullptr);
    EXPECT_TRUE(ui.find("filterChip_all")->property("selected").toBool());

    // The second pass clicks a chip that is already selected. Only the first pass can insist on a
    // held debounce; the second gives one a moment to appear and then releases whatever is there,
    // possibly nothing.
    for (int pass = 0; pass < 2; ++pass) {
        ui.click("filterChip_album");
        if (pass == 0) {
            ASSERT_TRUE(waitUntil([&] { return delay.holding(); }));
        }
        // Choosing the selected chip again sets the same filter again.
        QTest::qWait(20);
        delay.release();
        ASSERT_NE(ui.waitFor("sectionHeading_album"), nullptr);
        EXPECT_TRUE(ui.find("filterChip_album")->property("selected").toBool());
        EXPECT_FALSE(ui.find("filterChip_all")->property("selected").toBool());
        EXPECT_FALSE(shown(ui, "sectionHeading_track"));
        EXPECT_FALSE(shown(ui, "sectionHeading_artist"));
        EXPECT_TRUE(ui.showsText("a album"));
    }

    ui.click("filterChip_all");
    ASSERT_TRUE(waitUntil([&] { return delay.holding(); }));
    delay.release();
    ASSERT_NE(ui.waitFor("sectionHeading_artist"), nullptr);
    EXPECT_NE(ui.find("sectionHeading_track"), nullptr);
    EXPECT_TRUE(ui.find("filterChip_all")->property("selected").toBool());
}

TEST_F(SearchScreenTest, ClearButtonEmptiesTheFieldAndTheNextKeyStartsAfresh)
{
    UiHarness ui(screens.options);
    search(ui, "ab");
    ASSERT_TRUE(ui.waitForText("ab song"));

    // No release follows this click: clearing has to bring "Discover" back without waiting for a
    // debounce.
    ui.click("searchClearButton");
    EXPECT_TRUE(ui.waitForText("Discover"));
    EXPECT_EQ(ui.find("searchField")->property("text").toString(), "");
    EXPECT_FALSE(shown(ui, "searchClearButton"));

    search(ui, "c");
    EXPECT_TRUE(ui.waitForText("c song"));
    EXPECT_EQ(lastQuery(), "c");
}

TEST_F(SearchScreenTest, SearchTabAndCtrlFOnSearchKeepTheQueryFilterAndResults)
{
    UiHarness ui(screens.options);
    search(ui, "a");
    ui.click("filterChip_album");
    ASSERT_TRUE(waitUntil([&] { return delay.holding(); }));
    delay.release();
    ASSERT_TRUE(ui.waitForText("a album"));
    // Counted after the filtered results have arrived, so an equal count at the end shows that
    // neither the tab nor the shortcut searched again.
    const int requests = rig.server.count("GET", "/api/search");

    ui.click("navigationDestination1");
    // Focus is moved off the field first; otherwise the later focus check would pass without the
    // shortcut doing anything.
    ui.find("searchResults")->forceActiveFocus();
    QTest::keyClick(ui.window, Qt::Key_F, Qt::ControlModifier);
    ui.settle();

    QQuickItem *field = ui.find("searchField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), "a");
    EXPECT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    EXPECT_TRUE(ui.find("filterChip_album")->property("selected").toBool());
    EXPECT_TRUE(ui.showsText("a album"));
    EXPECT_FALSE(shown(ui, "pageSpinner"));
    EXPECT_FALSE(delay.holding());
    EXPECT_EQ(rig.server.count("GET", "/api/search"), requests);
}

TEST_F(SearchScreenTest, RefreshKeepsTheListOnlyForTheSameQuery)
{
    UiHarness ui(screens.options);
    search(ui, "a");
    ASSERT_TRUE(ui.waitForText("a song"));

    ui.find("searchResults")->forceActiveFocus();
    QTest::keyClick(ui.window, Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return delay.holding(); }));
    // Refreshing the same query keeps the list.
    EXPECT_TRUE(shown(ui, "searchResults"));
    EXPECT_FALSE(shown(ui, "pageSpinner"));

    // Typing during the refresh: the old hits go, the spinner shows.
    ui.setText("searchField", "ab");
    EXPECT_NE(ui.waitFor("pageSpinner"), nullptr);
    EXPECT_FALSE(shown(ui, "searchResults"));
    // Three debounces are expected: the first search, the F5 refresh and the new text. Asking
    // holding() would not be enough here, as the refresh is still held and would make it true
    // before the new text had asked for its own. The release then lets both go together, and the
    // hits for "ab" must be the ones that stay.
    ASSERT_TRUE(waitUntil([&] { return delay.requested.size() == 3; }));
    delay.release();
    EXPECT_TRUE(ui.waitForText("ab song"));
    EXPECT_EQ(lastQuery(), "ab");
    EXPECT_FALSE(shown(ui, "refreshIndicator"));
}

TEST_F(SearchScreenTest, AlbumRowOpensItsPageAndItsOptionsOpenTheArtist)
{
    UiHarness ui(screens.options);
    search(ui, "a");
    QQuickItem *row = ui.waitFor("albumRow_qobuz_a1");
    ASSERT_NE(row, nullptr);
    // The click is sent to the window, so the middle of the row is converted to scene coordinates.
    const QPointF centre = row->mapToScene({row->width() / 2, row->height() / 2});
    const QString searching = ui.location();
    QTest::mouseClick(ui.window, Qt::RightButton, {}, centre.toPoint());
    QQuickItem *entry = ui.waitFor("viewArtistEntry");
    ASSERT_NE(entry, nullptr);
    // The right button asks for the options only: the album does not open.
    EXPECT_EQ(ui.location(), searching);
    // Tab in the sheet shows where the keyboard is, though the entry is alone.
    EXPECT_FALSE(entry->property("visualFocus").toBool());
    QTest::keyClick(ui.window, Qt::Key_Tab);
    EXPECT_TRUE(entry->hasActiveFocus());
    EXPECT_TRUE(entry->property("visualFocus").toBool());
    // Once the sheet has risen.
    ASSERT_TRUE(waitUntil([&] {
        return entry->mapToScene({0, entry->height()}).y() <= ui.window->height();
    }));
    ui.click(entry);
    // The 77 is the artist_id of the scripted album, used as it stands; the artist hit in the same
    // answer has the id "qobuz_77".
    EXPECT_TRUE(ui.waitForLocation("/artist/77"));
}

// ---- album, artist and track pages ----

TEST(AlbumScreen, TappingTheThirdTrackPlaysTheAlbumFromThere)
{
    CatalogueScreens screens(QStringLiteral("/album/x"));
    screens.albums.insert("x", album("x", QString(), 4));
    UiHarness ui(screens.options);
    ASSERT_TRUE(ui.waitForText("Album • 1997"));

    // Rows count from zero, so this is the third track, x_t2. The queue must still hold 4 tracks
    // with the index at 2, which shows that the earlier tracks are kept and not cut off.
    ui.click("albumTrack_2");
    ASSERT_TRUE(waitUntil([&] { return currentOf(ui).has_value(); }));
    EXPECT_EQ(currentOf(ui)->id, "x_t2");
    EXPECT_EQ(handlerOf(ui)->queue().value().size(), 4);
    EXPECT_EQ(handlerOf(ui)->currentIndex(), 2);
}

TEST(AlbumScreen, ArtistRowOpensTheArtistOnlyWhenTheAlbumNamesOne)
{
    CatalogueScreens screens(QStringLiteral("/album/none"));
    // This artist id is set but empty, so the page has to look at the string and not just at
    // whether the optional holds one.
    screens.albums.insert("none", album("none", QString(), 1));
    screens.albums.insert("named", album("named", QStringLiteral("55"), 1));
    UiHarness ui(screens.options);
    ASSERT_TRUE(ui.waitForText("Some Artist"));

    ui.click("albumArtistRow");
    // There is no event to wait for when nothing should happen, so a wrong navigation gets a short
    // time to show itself before the location is compared.
    QTest::qWait(50);
    ui.settle();
    EXPECT_EQ(ui.location(), "/album/none");

    ui.container().read(appRouterProvider)->go("/album/named");
    ASSERT_TRUE(ui.waitForText("Album named"));
    ui.click("albumArtistRow");
    EXPECT_TRUE(ui.waitForLocation("/artist/55"));
}

TEST(AlbumScreen, ShuffleTurnsShuffleOnForThePlayerAndTheControls)
{
    CatalogueScreens screens(QStringLiteral("/album/x"));
    screens.albums.insert("x", album("x", QString(), 3));
    UiHarness ui(screens.options);
    ui.click("albumShuffleButton");
    ASSERT_TRUE(waitUntil([&] { return currentOf(ui).has_value(); }));
    // The handler and the provider are read separately, since the player could shuffle while the
    // controls still showed it as off.
    EXPECT_TRUE(handlerOf(ui)->shuffleEnabled());
    EXPECT_TRUE(ui.container().read(shuffleModeProvider));
}

TEST(AlbumScreen, YearLineAndMissingAlbum)
{
    CatalogueScreens screens(QStringLiteral("/album/full"));
    // A full date shows just its year, "2001-09-11" giving 2001. A text too short to hold a year
    // is shown whole, as with "01", and a missing date has wording of its own.
    const struct {
        const char *id;
        std::optional<QString> date;
        const char *line;
    } cases[] = {{"full", "2001-09-11", "Album • 2001"},
                 {"short", "01", "Album • 01"},
                 {"undated", std::nullopt, "Album • Unknown year"}};
    for (const auto &c : cases) {
        Album a = album(c.id, QString(), 0);
        a.releaseDate = c.date;
        screens.albums.insert(c.id, a);
    }
    UiHarness ui(screens.options);
    for (const auto &c : cases) {
        ui.container().read(appRouterProvider)->go(QStringLiteral("/album/") + c.id);
        EXPECT_TRUE(ui.waitForText(QString::fromUtf8(c.line))) << c.id;
        // No tracks yet: a spinner in place of the list.
        EXPECT_NE(ui.waitFor("albumTracksSpinner"), nullptr) << c.id;
    }
    ui.container().read(appRouterProvider)->go(QStringLiteral("/album/missing"));
    EXPECT_TRUE(ui.waitForText("Album not found"));
}

TEST(CataloguePages, BackAndEscapeLeaveInEveryState)
{
    // The pages are pushed on top of /settings, so leaving has somewhere to return to and the same
    // location can be expected after each round. Eight pages left in two ways make 16 rounds.
    CatalogueScreens screens(QStringLiteral("/settings"));
    screens.albums.insert("x", album("x", QString(), 2));
    Artist artist;
    artist.id = QStringLiteral("ar");
    artist.name = QStringLiteral("The Band");
    screens.artists.insert(artist.id, artist);
    UiHarness ui(screens.options);
    ASSERT_TRUE(ui.waitForLocation("/settings"));

    const struct {
        const char *location;
        const char *shows;
    } pages[] = {
        {"/album/loading", "pageSpinner"},   {"/album/failing", "Error: lookup failed"},
        {"/album/missing", "Album not found"}, {"/album/x", "Song 1"},
        {"/artist/loading", "pageSpinner"},  {"/artist/failing", "Error: lookup failed"},
        {"/artist/missing", "Artist not found"}, {"/artist/ar", "Discography"},
    };
    for (const auto &page : pages) {
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(std::string(page.location) + (escape ? " escape" : " back"));
            ui.container().read(appRouterProvider)->push(QString::fromLatin1(page.location));
            const QString shows = QString::fromUtf8(page.shows);
            // The table mixes object names and visible texts. An entry starting with lower-case
            // "page" is looked up as an item, the others as text, so a new text entry must not
            // start that way.
            ASSERT_TRUE(shows.startsWith("page") ? ui.waitFor(shows) != nullptr
                                                 : ui.waitForText(shows));
            ui.settle();
            if (escape)
                QTest::keyClick(ui.window, Qt::Key_Escape);
            else
                ui.click("pageBack");
            EXPECT_TRUE(ui.waitForLocation("/settings"));
            ui.settle();
        }
    }
}

// The error is retried from the keyboard: Refresh (F5) reads the album again.
TEST(CataloguePages, RefreshOnTheErrorReadsTheAlbumAgain)
{
    CatalogueScreens screens(QStringLiteral("/album/flaky"));
    // The first read throws and uses up the one failure; the read caused by F5 then finds the
    // album in the table.
    screens.flakyFailures = 1;
    screens.albums.insert("flaky", album("flaky", QString(), 2));
    UiHarness ui(screens.options);
    ASSERT_TRUE(ui.waitForText("Error: lookup failed"));
    ui.settle();
    QTest::keyClick(ui.window, Qt::Key_F5);
    EXPECT_TRUE(ui.waitForText("Song 1"));
    EXPECT_FALSE(ui.showsText("Error: lookup failed"));
}

TEST(ArtistScreen, SevenGenresShowFiveChipsAndNoPictureShowsThePlaceholder)
{
    CatalogueScreens screens(QStringLiteral("/artist/ar"));
    Artist artist;
    artist.id = QStringLiteral("ar");
    artist.name = QStringLiteral("The Band");
    artist.genres = {"g1", "g2", "g3", "g4", "g5", "g6", "g7"};
    artist.albums = {album("a1", QStringLiteral("ar"), 0), album("a2", QStringLiteral("ar"), 0)};
    screens.artists.insert("ar", artist);
    UiHarness ui(screens.options);
    ASSERT_TRUE(ui.waitForText("Discography"));

    int chips = 0;
    // Each match adds 1, as the condition converts to 0 or 1. Seven genres must give five chips,
    // so g5 is the last one shown and g6 is left out.
    ui.forEachItem(
        [&](QQuickItem *item) { chips += item->objectName() == "genreChip" && item->isVisible(); });
    EXPECT_EQ(chips, 5);
    EXPECT_TRUE(ui.showsText("g5"));
    EXPECT_FALSE(ui.showsText("g6"));
    EXPECT_NE(ui.find("artistPlaceholder"), nullptr);

    ui.click("albumCard_1");
    EXPECT_TRUE(ui.waitForLocation("/album/a2"));
}

TEST(ArtistScreen, AnAlbumCardsOptionsOpenByKeyOrRightButtonWithoutLeavingThePage)
{
    CatalogueScreens screens(QStringLiteral("/artist/ar"));
    Artist artist;
    artist.id = QStringLiteral("ar");
    artist.name = QStringLiteral("The Band");
    artist.albums = {album("a1", QStringLiteral("ar"), 0), album("a2", QStringLiteral("ar"), 0)};
    screens.artists.insert("ar", artist);
    UiHarness ui(screens.options);
    const auto sheets = [&] {
        int count = 0;
        // Visibility is deliberately not checked here: a sheet that was merely hidden would still
        // be counted, and the wait for zero would fail.
        ui.forEachItem([&](QQuickItem *item) { count += item->objectName() == "viewArtistEntry"; });
        return count;
    };
    // The card shows its title once; an open sheet for it shows it again.
    const auto shownTimes = [&](const QString &text) {
        int count = 0;
        ui.forEachItem([&](QQuickItem *item) {
            count += item->isVisible() && item->inherits("QQuickText") &&
                     item->property("text").toString() == text;
        });
        return count;
    };

    ui.waitFor("albumCard_1")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(ui.window, Qt::Key_Menu);
    ASSERT_NE(ui.waitFor("viewArtistEntry"), nullptr);
    // Two showings of "Album a2" are the card and its sheet, while the single "Album a1" shows
    // that the sheet belongs to the focused card and not to the first one.
    EXPECT_EQ(shownTimes("Album a2"), 2);
    EXPECT_EQ(shownTimes("Album a1"), 1);
    QTest::keyClick(ui.window, Qt::Key_Escape);
    // A closed sheet is gone, not hidden.
    EXPECT_TRUE(waitUntil([&] { return sheets() == 0; }));
    // Closing the sheet has to hand focus back to the card that opened it, or a keyboard user
    // would lose their place.
    EXPECT_TRUE(ui.find("albumCard_1")->hasActiveFocus());

    QQuickItem *card = ui.find("albumCard_0");
    QTest::mouseClick(ui.window, Qt::RightButton, {},
                      card->mapToScene({card->width() / 2, card->height() / 2}).toPoint());
    ASSERT_NE(ui.waitFor("viewArtistEntry"), nullptr);
    EXPECT_EQ(shownTimes("Album a1"), 2);
    EXPECT_EQ(ui.location(), "/artist/ar");
}

TEST(ArtistScreen, UnknownArtistAndArtistWithoutAlbums)
{
    CatalogueScreens screens(QStringLiteral("/artist/deezer_1"));
    Artist artist;
    artist.id = QStringLiteral("deezer_1");
    artist.name = QStringLiteral("Solo");
    // An artist in the table without albums and an id missing from the table are different cases:
    // the first still gets a page with an empty discography, the second gets nullopt.
    screens.artists.insert(artist.id, artist);
    UiHarness ui(screens.options);
    EXPECT_TRUE(ui.waitForText("No albums found"));
    ui.container().read(appRouterProvider)->go(QStringLiteral("/artist/nobody"));
    EXPECT_TRUE(ui.waitForText("Artist not found"));
}

TEST(TrackScreen, QueueButtonSaysAddedOnceTheTrackIsQueued)
{
    CatalogueScreens screens(QStringLiteral("/track/t1"));
    Track t = track(QStringLiteral("t1"), QStringLiteral("Lonely"));
    t.albumTitle = QStringLiteral("No id album");
    screens.tracks.insert("t1", t);
    UiHarness ui(screens.options);
    ASSERT_TRUE(ui.waitForText("Lonely"));
    EXPECT_TRUE(ui.showsText("3:05"));

    // The confirmation comes once the track is in the queue.
    std::optional<qsizetype> queuedWhenConfirmed;
    // The queue size is read inside the signal handler, at the moment of the confirmation. Checked
    // afterwards, a message that came before the track was queued would look the same.
    QObject::connect(SnackBarHelper::scaffoldMessengerKey(), &SnackBarHelper::snackBarRequested,
                     ui.window, [&](const SnackBar &snackBar) {
                         if (snackBar.text == "Added to queue")
                             queuedWhenConfirmed = handlerOf(ui)->queue().value().size();
                     });
    ui.click("trackQueueButton");
    ASSERT_TRUE(waitUntil([&] { return queuedWhenConfirmed.has_value(); }));
    EXPECT_EQ(*queuedWhenConfirmed, 1);
    EXPECT_EQ(handlerOf(ui)->queue().value().first().id, "t1");

    // Neither an empty artist id nor a missing album id leads anywhere.
    ui.click("trackArtistLink");
    ui.click("trackAlbumRow");
    QTest::qWait(50);
    ui.settle();
    EXPECT_EQ(ui.location(), "/track/t1");
}

// The visible text item inside `item` that shows `text`.
QQuickItem *textIn(QQuickItem *item, const QString &text)
{
    // Searches depth first in child order and returns the first match, or null when there is none.
    // The item itself is not tested, and it must not be null.
    for (QQuickItem *child : item->childItems()) {
        if (child->isVisible() && child->inherits("QQuickText") &&
            child->property("text").toString() == text)
            return child;
        if (QQuickItem *found = textIn(child, text))
            return found;
    }
    return nullptr;
}

TEST(CataloguePages, PillButtonsIconsAndTheArtistInTheHeadlineStyle)
{
    CatalogueScreens screens(QStringLiteral("/track/t1"));
    Track t = track(QStringLiteral("t1"), QStringLiteral("Lonely"));
    screens.tracks.insert("t1", t);
    screens.albums.insert("x", album("x", QString(), 1));
    UiHarness ui(screens.options);
    ASSERT_TRUE(ui.waitForText("Lonely"));

    QQuickItem *play = ui.find("trackPlayButton");
    QQuickItem *queue = ui.find("trackQueueButton");
    ASSERT_TRUE(play && queue);
    const auto background = [](QQuickItem *button) {
        return button->property("background").value<QQuickItem *>();
    };
    EXPECT_EQ(background(play)->property("radius").toReal(), 100);
    EXPECT_EQ(background(queue)->property("radius").toReal(), 100);
    // The border is a group of properties, so it is read as an object first and its colour is then
    // taken from that.
    EXPECT_EQ(background(queue)->property("border").value<QObject *>()->property("color"),
              QColor(0x3A, 0x3A, 0x4F));
    QQuickItem *playLabel = textIn(play, "PLAY");
    ASSERT_NE(playLabel, nullptr);
    const QFont playFont = playLabel->property("font").value<QFont>();
    EXPECT_EQ(playFont.weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(playFont.letterSpacing(), 1.5);
    EXPECT_EQ(playLabel->property("color"), QColor(Qt::white));
    QQuickItem *artist = textIn(ui.find("trackArtistLink"), t.artistName);
    ASSERT_NE(artist, nullptr);
    EXPECT_EQ(artist->property("font").value<QFont>().pixelSize(), 28);

    ui.container().read(appRouterProvider)->go("/album/x");
    ASSERT_TRUE(ui.waitForText("Song 0"));
    const struct {
        const char *button;
        const char *icon;
    } icons[] = {{"albumPlayButton", "play_arrow"}, {"albumShuffleButton", "shuffle"}};
    for (const auto &c : icons) {
        bool shown = false;
        // A std::function lets the lambda call itself by name. An icon counts when some visible
        // descendant of the button has the expected "name" property, however deeply it is nested.
        std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                shown = shown || (child->isVisible() &&
                                  child->property("name").toString() == QLatin1String(c.icon));
                look(child);
            }
        };
        look(ui.find(c.button));
        EXPECT_TRUE(shown) << c.button;
    }
}

} // namespace
