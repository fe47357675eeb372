// Every view model that awaits something may lose its page during the await:
// Back, a sign-out, a closed sheet. Each row builds one view model, starts an
// operation whose awaited call the backend holds, destroys the view model,
// then lets the call finish. The view model's memory is wiped when it is
// destroyed, so a coroutine that still reaches into it crashes here instead
// of quietly reading what was left behind.

#include "core/async/run_task.h"
#include "core/graph/graph.h"
#include "core/graph/provider_scope.h"
#include "core/platform/secure_store_provider.h"
#include "core/providers/app_providers.h"
#include "core/router/app_router.h"
#include "core/router/app_router_provider.h"
#include "core/router/app_routes.h"
#include "database/app_database.h"
#include "database/app_database_provider.h"
#include "database/database_connection.h"
#include "database/playlist_dao.h"
#include "database/track_cache_dao.h"
#include "features/albums/presentation/album_detail_view_model.h"
#include "features/auth/presentation/login_view_model.h"
#include "features/auth/presentation/register_view_model.h"
#include "features/downloads/presentation/download_button_view_model.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/data/player_service.h"
#include "features/player/player_providers.h"
#include "features/player/presentation/player_view_model.h"
#include "features/player/presentation/track_options_view_model.h"
#include "features/playlists/playlists_providers.h"
#include "features/playlists/presentation/add_to_playlist_view_model.h"
#include "features/playlists/presentation/playlist_create_view_model.h"
#include "features/playlists/presentation/playlist_detail_view_model.h"
#include "features/playlists/presentation/playlists_library_view_model.h"
#include "features/search/presentation/search_view_model.h"
#include "features/settings/presentation/settings_view_model.h"
#include "features/spotify/spotify_providers.h"
#include "features/tracks/presentation/track_detail_view_model.h"
#include "support/fake_audio_engine.h"
#include "support/fake_secure_store.h"
#include "support/recording_taskbar_buttons.h"
#include "support/scripted_http_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

using namespace orvo;
using namespace orvo::testing;

namespace {

// A view model destroyed on demand, in storage that stays allocated and is
// zeroed once it is gone.
struct Doomed {
    // Rows hand their view models over as `std::unique_ptr<Doomed>`, so deletion goes through this
    // base and needs the virtual destructor to reach the right `VM`.
    virtual ~Doomed() = default;
    // Ends the view model's life but not that of its storage; the wrapper itself lives on until
    // the row is over.
    virtual void destroy() = 0;
};

// Separates the lifetime of the object from that of its memory: the view model is built by
// placement new inside the wrapper's own byte array, so it can be destroyed while its address
// stays allocated.
template <typename VM> class DoomedViewModel : public Doomed {
public:
    // Valid only before `destroy()`, which leaves `vm_` null.
    VM &vm() { return *vm_; }
    void destroy() override
    {
        // The order matters: the destructor still needs its members intact, so the wipe comes
        // last. Afterwards a late read through a stale `this` finds null pointers and zeros
        // instead of plausible old values.
        vm_->~VM();
        vm_ = nullptr;
        std::memset(static_cast<void *>(bytes_), 0, sizeof bytes_);
    }
    ~DoomedViewModel() override
    {
        // Covers a wrapper that goes away without `destroy()`, as when the test stops at its
        // `ASSERT_TRUE`. After `destroy()` the pointer is null, so the destructor never runs
        // twice.
        if (vm_)
            vm_->~VM();
    }

private:
    // A plain byte array has an alignment of 1, so `alignas` is needed before a `VM` may be built
    // in it.
    alignas(VM) std::byte bytes_[sizeof(VM)];
    VM *vm_ = new (bytes_) VM();
};

// Whether something listens on 127.0.0.1 at that port.
bool listening(quint16 port)
{
    // Tests the port by trying to take it: a failed `listen` counts as "in use". On success the
    // probe's destructor releases the port again on return, so repeated polling does not occupy
    // it.
    QTcpServer probe;
    return !probe.listen(QHostAddress::LocalHost, port);
}

// A signed-in program whose backend and Spotify are one scripted server.
class Rig {
public:
    // Settings and token are written before the scope exists, so a provider created from it finds
    // the scripted server's address and a signed-in user from the start.
    Rig()
    {
        prefs->setValue("settings_api_base_url", server.baseUrl());
        store->values.insert("jwt_token", "tok");
        SpotifySettings spotify;
        spotify.accountsOrigin = server.baseUrl();
        spotify.apiOrigin = server.baseUrl();
        spotify.clientId = QString(32, QLatin1Char('a'));
        spotify.clientSecret = QString(32, QLatin1Char('b'));
        // The port must start out free, because the Spotify row takes a listener appearing on it
        // as the sign that the connection is waiting.
        spotify.loopbackPort = ScriptedHttpServer::closedPort();
        // Reports success without opening anything. Nothing in the rig sends a redirect either, so
        // the connection attempt stays pending until the page is destroyed.
        spotify.openBrowser = [](const QUrl &) { return true; };
        // The settings are copied into the service below, so the rig keeps the port number for the
        // rows that probe it.
        loopbackPort = spotify.loopbackPort;
        // View models are built without arguments and meet the rig's objects through these
        // overrides. The rig holds the same shared pointers, which lets a row inspect the
        // database, store and player queue after the view model is gone.
        scope = std::make_unique<graph::ProviderScope>(std::vector<graph::Override>{
            graph::overrideWithValue(sharedPreferencesProvider, prefs),
            graph::overrideWithValue<std::shared_ptr<SecureStore>>(secureStoreProvider, store),
            graph::overrideWithValue(appDirProvider, dir.path()),
            graph::overrideWithValue(appDatabaseProvider, db),
            graph::overrideWithValue(audioHandlerProvider, handler),
            graph::overrideWithValue(appRouterProvider,
                                     std::make_shared<AppRouter>(appRoutes(), "/home", true)),
            graph::overrideWithValue(spotifyServiceProvider,
                                     std::make_shared<SpotifyService>(store, spotify)),
        });
        // Starting state for each row: playlist "P" holds track "t", and "t" counts as downloaded.
        // Playlist and track are inserted before the link that joins them. The path is only a
        // name; no file is written there.
        auto row = PlaylistsCompanion::insert("P", "Mix");
        runTask(db->playlistDao().createPlaylist(row));
        auto cached = CachedTracksCompanion::insert("t", "Song");
        cached.localFilePath = std::optional<QString>(dir.filePath("file-t"));
        runTask(db->trackCacheDao().upsertTrack(cached));
        runTask(db->playlistDao().addTrackToPlaylist("P", "t"));
    }

    // For rows that need a service directly, such as starting playback before the player's view
    // model exists.
    graph::ProviderContainer &graph() { return scope->container(); }

    // Member order carries meaning: `prefs` needs `dir` for its path, and destruction runs in
    // reverse, so `scope` goes first, while the server, folder and database it refers to still
    // exist.
    ScriptedHttpServer server;
    QTemporaryDir dir;
    std::shared_ptr<QSettings> prefs =
        std::make_shared<QSettings>(dir.filePath("prefs.ini"), QSettings::IniFormat);
    std::shared_ptr<FakeSecureStore> store = std::make_shared<FakeSecureStore>();
    // In memory and created per rig, so nothing one row writes can satisfy the check of another.
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseConnection::inMemory());
    std::shared_ptr<OrvoAudioHandler> handler = std::make_shared<OrvoAudioHandler>(
        std::make_unique<FakeAudioEngine>(), std::make_shared<RecordingTaskbarButtons>());
    quint16 loopbackPort = 0;
    std::unique_ptr<graph::ProviderScope> scope;
};

// Uses the id of the rig's cached track, so player, sheet and database checks all speak of the
// same "t".
Track songT()
{
    Track track;
    track.id = "t";
    track.title = "Song";
    track.artistName = "Artist";
    return track;
}

// A playlist entry in the backend's key names, as opposed to the `Track` object above.
QJsonObject trackRecord(const QString &id)
{
    return {{"track_id", id}, {"title", "Song"}, {"artist", "Artist"}, {"duration_ms", 1000}};
}

// One scenario. The test calls `start`, waits for `pending`, destroys the view model, releases the
// held answers and then waits for `finished`. `finished` has no default, so each row must supply
// it: calling an empty `std::function` throws.
struct Row {
    const char *name;
    // Builds the view model and starts the operation.
    std::function<std::unique_ptr<Doomed>(Rig &)> start;
    // The awaited call is on its way (by default: the backend holds an answer).
    std::function<bool(Rig &)> pending = [](Rig &rig) { return rig.server.heldCount() > 0; };
    // What must still happen once the call finished without the page.
    std::function<bool(Rig &)> finished;
};

// Returns the concrete wrapper type so that a row can reach `vm()`; it converts to
// `std::unique_ptr<Doomed>` when the row's lambda returns. The wrapper sits on the heap, so the
// view model's address stays the same while the pointer is handed on.
template <typename VM> std::unique_ptr<DoomedViewModel<VM>> make()
{
    return std::make_unique<DoomedViewModel<VM>>();
}

// For rows that hold no backend answer: there is nothing to observe, so destruction follows as
// soon as `start` returns.
const auto startedAlready = [](Rig &) { return true; };

} // namespace

TEST(ViewModelTeardown, AViewModelDestroyedDuringAnAwaitIsNeverTouchedAgain)
{
    // A row that leaves out `.pending` gets the default, which waits until the server is holding
    // at least one request.
    const Row rows[] = {
        {.name = "create page: link import",
         .start =
             [](Rig &rig) {
                 // Only this first answer is held, so the page is gone before the import knows the
                 // playlist's content. The number 123 has to match the end of the link passed to
                 // `importFromUrl`.
                 rig.server.route(
                     "GET", "/api/deezer/api/playlist/123",
                     ScriptedResponse::json(
                         200,
                         QJsonObject{
                             {"title", "Mix"},
                             {"tracks", QJsonObject{{"data", QJsonArray{QJsonObject{
                                                                 {"id", 5}, {"title", "Five"}}}}}}})
                         .heldBack());
                 // The import goes on to these two calls after the release, without a page. They
                 // answer at once; the id 9 returned here is the one in the batch path and, as the
                 // string "9", the key of the local copy.
                 rig.server.route("POST", "/api/playlists",
                                  ScriptedResponse::json(200, QJsonObject{{"id", 9}}));
                 rig.server.route("POST", "/api/playlists/9/tracks/batch",
                                  ScriptedResponse::json(200, QJsonObject{}));
                 auto page = make<PlaylistCreateViewModel>();
                 page->vm().importFromUrl("https://www.deezer.com/playlist/123");
                 return page;
             },
         // The import's last step: the local copy holds the imported track.
         .finished =
             [](Rig &rig) {
                 return !runTask(rig.db->playlistDao().getPlaylistTracks("9")).isEmpty();
             }},
        {.name = "create page: save",
         .start =
             [](Rig &rig) {
                 // Holding the creation answer means the new playlist has no id yet when the page
                 // disappears.
                 rig.server.route("POST", "/api/playlists",
                                  ScriptedResponse::json(200, QJsonObject{{"id", 9}}).heldBack());
                 auto page = make<PlaylistCreateViewModel>();
                 page->vm().save("New", "", false);
                 return page;
             },
         .finished =
             [](Rig &rig) {
                 // Id 9 comes from the held answer, so a local row "9" shows that the save ran on
                 // past its await after the page was destroyed.
                 return runTask(rig.db->playlistDao().getPlaylistById("9")).has_value();
             }},
        {.name = "create page: Spotify connection",
         .start =
             [](Rig &) {
                 auto page = make<PlaylistCreateViewModel>();
                 // This await depends on a browser redirect, not on the scripted server, so the
                 // row watches the loopback port instead of the held requests.
                 page->vm().connectSpotify();
                 return page;
             },
         .pending = [](Rig &rig) { return listening(rig.loopbackPort); },
         // Leaving the page gave the port back.
         .finished = [](Rig &rig) { return !listening(rig.loopbackPort); }},
        {.name = "playlist page: swipe",
         .start =
             [](Rig &rig) {
                 // Loading is answered immediately and only the deletion is held, so the await
                 // that gets interrupted is the one started by `removeTrack`.
                 rig.server.route("GET", "/api/playlists/P/tracks",
                                  ScriptedResponse::json(200, QJsonArray{trackRecord("t")}));
                 rig.server.route("DELETE", "/api/playlists/P/tracks/t",
                                  ScriptedResponse::json(200, QJsonObject{}).heldBack());
                 auto page = make<PlaylistDetailViewModel>();
                 page->vm().setPlaylistId("P");
                 // `removeTrack` takes a position, so the list has to be loaded first.
                 // `EXPECT_TRUE` is used because `ASSERT_TRUE` returns without a value and does
                 // not compile in a lambda that returns the page.
                 EXPECT_TRUE(QTest::qWaitFor(
                     [&] { return page->vm().pageState().status == PageState::Ready; }, 10000));
                 page->vm().removeTrack(0);
                 return page;
             },
         .finished =
             [](Rig &rig) {
                 // The rig put "t" into "P" alone, so an empty list means the local link was
                 // removed too.
                 return runTask(rig.db->playlistDao().getPlaylistsContainingTrack("t")).isEmpty();
             }},
        {.name = "search: pull to refresh",
         .start =
             [](Rig &rig) {
                 // This refresh leaves no local trace to look up, so the row checks only that the
                 // request was made; a late access to the page would show as a crash.
                 rig.server.route("GET", "/api/search",
                                  ScriptedResponse::json(200, QJsonObject{}).heldBack());
                 auto page = make<SearchViewModel>();
                 page->vm().setQuery("song");
                 EXPECT_TRUE(QTest::qWaitFor([&] { return page->vm().query() == "song"; }, 10000));
                 page->vm().refresh();
                 return page;
             },
         .finished = [](Rig &rig) { return rig.server.count("GET", "/api/search") >= 1; }},
        {.name = "album page: pull to refresh",
         .start =
             [](Rig &rig) {
                 // The empty object is enough: by the time the answer is released there is no page
                 // left to show an album.
                 rig.server.route("GET", "/api/qobuz/album/get",
                                  ScriptedResponse::json(200, QJsonObject{}).heldBack());
                 auto page = make<AlbumDetailViewModel>();
                 page->vm().setAlbumId("1");
                 page->vm().refresh();
                 return page;
             },
         .finished = [](Rig &rig) { return rig.server.count("GET", "/api/qobuz/album/get") >= 1; }},
        {.name = "track page: add to queue",
         .start =
             [](Rig &) {
                 // No route is scripted here; the track comes from the row for "t" that the rig
                 // put in the database.
                 auto page = make<TrackDetailViewModel>();
                 page->vm().setTrackId("t");
                 EXPECT_TRUE(QTest::qWaitFor(
                     [&] { return page->vm().pageState().status == PageState::Ready; }, 10000));
                 page->vm().addToQueue();
                 return page;
             },
         .pending = startedAlready,
         .finished =
             [](Rig &rig) {
                 // The order of the conditions guards the reads: `value()` only once there is a
                 // value, `first()` only when the list has exactly one entry.
                 const auto &queue = rig.handler->queue();
                 return queue.hasValue() && queue.value().size() == 1 &&
                        queue.value().first().id == "t";
             }},
        {.name = "now playing: like",
         .start =
             [](Rig &rig) {
                 // The liked playlist is found under `likedPlaylistName` and starts empty, so the
                 // track begins as not liked; the held call is the one that adds it.
                 rig.server.route("GET", "/api/playlists",
                                  ScriptedResponse::json(200, QJsonArray{QJsonObject{
                                                                  {"id", "L"},
                                                                  {"name", likedPlaylistName}}}));
                 rig.server.route("GET", "/api/playlists/L/tracks",
                                  ScriptedResponse::json(200, QJsonArray{}));
                 rig.server.route("POST", "/api/playlists/L/tracks",
                                  ScriptedResponse::json(201, QJsonObject{}).heldBack());
                 // The player needs a current track before there is anything to like.
                 runTask(rig.graph().read(playerServiceProvider)->playTracks({songT()}));
                 auto player = make<PlayerViewModel>();
                 // Waits until the two lookups have settled the state, so that the toggle is
                 // certain to mean "like" and to send the held POST.
                 EXPECT_TRUE(QTest::qWaitFor(
                     [&] { return player->vm().likeState() == PlayerViewModel::NotLiked; }, 10000));
                 player->vm().toggleLike();
                 return player;
             },
         .finished =
             [](Rig &rig) {
                 // Uses `contains` because "t" is also in "P" from the rig's setup, so the full
                 // list has both entries.
                 return runTask(rig.db->playlistDao().getPlaylistsContainingTrack("t"))
                     .contains("L");
             }},
        {.name = "library: pull to refresh",
         .start =
             [](Rig &rig) {
                 rig.server.route("GET", "/api/playlists",
                                  ScriptedResponse::json(200, QJsonArray{}).heldBack());
                 auto page = make<PlaylistsLibraryViewModel>();
                 page->vm().refresh();
                 return page;
             },
         .finished = [](Rig &rig) { return rig.server.count("GET", "/api/playlists") >= 1; }},
        {.name = "add-to-playlist sheet",
         .start =
             [](Rig &rig) {
                 rig.server.route("POST", "/api/playlists/P/tracks",
                                  ScriptedResponse::json(200, QJsonObject{}).heldBack());
                 // The rig already has "t" in "P". Without this removal the final check would hold
                 // before `addTo` had done anything.
                 runTask(rig.db->playlistDao().removeTrackFromPlaylist("P", "t"));
                 auto sheet = make<AddToPlaylistViewModel>();
                 sheet->vm().setTrack(TrackItem(songT()));
                 sheet->vm().addTo("P", "Mix");
                 return sheet;
             },
         .finished =
             [](Rig &rig) {
                 return runTask(rig.db->playlistDao().getPlaylistsContainingTrack("t")) ==
                        QStringList{"P"};
             }},
        {.name = "download button: removal",
         .start =
             [](Rig &) {
                 // The removal works on local data, so no route is scripted. The button stands for
                 // the whole playlist "P", whose track list is the single "t".
                 auto button = make<DownloadButtonViewModel>();
                 button->vm().setEntityType("playlist");
                 button->vm().setEntityId("P");
                 button->vm().setTracks(QVariant::fromValue(QList<Track>{songT()}));
                 button->vm().remove();
                 return button;
             },
         .pending = startedAlready,
         .finished =
             [](Rig &rig) {
                 // The cached row must survive with its path cleared; a row deleted outright would
                 // fail this check.
                 const auto row = runTask(rig.db->trackCacheDao().getTrack("t"));
                 return row && !row->localFilePath;
             }},
        {.name = "track options: play next",
         .start =
             [](Rig &) {
                 auto sheet = make<TrackOptionsViewModel>();
                 sheet->vm().setTrack(TrackItem(songT()));
                 // Both conditions of this row are true at once, so it tests one thing: that
                 // nothing crashes once the sheet is gone.
                 sheet->vm().playNext();
                 return sheet;
             },
         .pending = startedAlready,
         .finished = startedAlready},
        {.name = "login",
         .start =
             [](Rig &rig) {
                 // The rig signs in with "tok", so finding "t2" in the store proves that the new
                 // token was saved after the page was destroyed.
                 rig.server.route(
                     "POST", "/api/auth/login",
                     ScriptedResponse::json(200, QJsonObject{{"token", "t2"}}).heldBack());
                 auto page = make<LoginViewModel>();
                 page->vm().login("demo", "secret");
                 return page;
             },
         .finished = [](Rig &rig) { return rig.store->values.value("jwt_token") == "t2"; }},
        {.name = "registration",
         .start =
             [](Rig &rig) {
                 // The check asks for one registration request and looks at no stored state, as
                 // the page is gone when the answer arrives.
                 rig.server.route("POST", "/api/auth/register",
                                  ScriptedResponse::json(201, QJsonObject{{"id", 1}}).heldBack());
                 auto page = make<RegisterViewModel>();
                 page->vm().registerAccount("new", "secret", "secret");
                 return page;
             },
         .finished = [](Rig &rig) { return rig.server.count("POST", "/api/auth/register") == 1; }},
        {.name = "settings: sign out",
         .start =
             [](Rig &) {
                 // The rig starts with a stored token, so its absence afterwards shows that the
                 // sign-out ran to its end without the page.
                 auto page = make<SettingsViewModel>();
                 page->vm().signOut();
                 return page;
             },
         .pending = startedAlready,
         .finished = [](Rig &rig) { return !rig.store->values.contains("jwt_token"); }},
    };
    for (const Row &row : rows) {
        // Adds the row's name to a failure message, since all rows share the same assertions.
        SCOPED_TRACE(row.name);
        // A fresh rig per row keeps routes, held answers and database apart. Declared before the
        // view model, it also outlives it.
        Rig rig;
        std::unique_ptr<Doomed> viewModel = row.start(rig);
        // `qWaitFor` runs the event loop while polling, which lets the operation reach its await.
        // A failure here ends the whole test, including the rows still to come.
        ASSERT_TRUE(QTest::qWaitFor([&] { return row.pending(rig); }, 10000));

        // Must come before the release, so that the awaited answer arrives when the view model is
        // already gone. The wrapper stays in scope, so its zeroed storage remains allocated while
        // the coroutine finishes.
        viewModel->destroy();
        rig.server.releaseHeld();

        // Polled because the rest of the coroutine runs in later turns of the event loop, after
        // the answer has travelled back from the server.
        EXPECT_TRUE(QTest::qWaitFor([&] { return row.finished(rig); }, 10000));
        // Whatever else the coroutine had left to run.
        QTest::qWait(50);
    }
}
