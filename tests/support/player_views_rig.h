/*
 * Builds everything a player view needs, with the network, audio output, clocks and secure storage
 * replaced by pieces the test controls. The constructor fills the preferences, token and routes
 * first, then hands them to a provider scope as overrides. Views and tests read their services
 * from container(), while the public members let a test script answers, lyrics or engine reports.
 * On the way out, pending tasks are finished before any member is destroyed.
 */
#pragma once

// A graph for the player views: the real player service, playlists and
// likes over a scripted backend, a handler on the fake engine, stream
// addresses for every track, and lyrics the test sets.

#include "core/async/async_event.h"
#include "core/async/run_task.h"
#include "core/graph/graph.h"
#include "core/graph/provider_scope.h"
#include "core/providers/api_base_url_notifier.h"
#include "core/providers/app_providers.h"
#include "database/app_database.h"
#include "database/app_database_provider.h"
#include "features/auth/auth_providers.h"
#include "features/auth/data/auth_repository.h"
#include "features/lyrics/lyrics_providers.h"
#include "features/player/data/audio_source_repository.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/player_providers.h"
#include "features/tracks/domain/track.h"
#include "support/fake_audio_engine.h"
#include "support/fake_secure_store.h"
#include "support/pending_tasks.h"
#include "support/recording_taskbar_buttons.h"
#include "support/scripted_http_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace orvo::testing {

// Builds an address for a track without asking a server, and answers nullopt for ids listed in
// missing. The list is read on each call, so a test can make a track unavailable halfway through.
class EveryTrackSource : public AudioSourceRepository {
public:
    QCoro::Task<std::optional<QUrl>> getStreamUrl(QString trackId) override
    {
        if (missing.contains(trackId))
            co_return std::nullopt;
        co_return QUrl(QStringLiteral("http://127.0.0.1:9/api/stream?id=") + trackId);
    }
    QStringList missing;
};

class PlayerViewsRig {
public:
    PlayerViewsRig()
    {
        // An INI file in the temporary folder keeps the test away from the user's own settings.
        preferences = std::make_shared<QSettings>(dir.filePath(QStringLiteral("prefs.ini")),
                                                  QSettings::IniFormat);
        // Stored before the scope exists, so that whatever reads the preference finds the scripted
        // backend.
        preferences->setValue(ApiBaseUrlNotifier::kKey, backend.baseUrl());
        auto fake = std::make_unique<FakeAudioEngine>();
        // The pointer must be taken before the move below, which leaves fake empty. It is valid
        // only while the handler keeps its engine.
        engine = fake.get();
        // Both clocks stand still and the list function leaves its list in the order given, so
        // results do not vary between runs.
        handler = std::make_shared<OrvoAudioHandler>(
            std::move(fake), std::make_shared<RecordingTaskbarButtons>(),
            OrvoAudioHandler::Dependencies{[] { return qint64(0); },
                                           [] { return std::chrono::steady_clock::time_point{}; },
                                           [](QList<int> &) {}});
        secureStore->values.insert(QStringLiteral("jwt_token"), QStringLiteral("token"));
        // Only these three paths are answered; other requests get the server's 404 until a test
        // adds a route.
        backend.route("POST", "/api/history", ScriptedResponse::json(201, QJsonObject{}));
        backend.route("GET", "/api/context_radio", ScriptedResponse::json(200, QJsonArray{}));
        backend.route("GET", "/api/playlists", ScriptedResponse::json(200, QJsonArray{}));
        const QString baseUrl = backend.baseUrl();
        scope = std::make_unique<graph::ProviderScope>(std::vector<graph::Override>{
            graph::overrideWithValue(sharedPreferencesProvider, preferences),
            graph::overrideWithValue(appDirProvider, dir.path()),
            graph::overrideWithValue(audioHandlerProvider, handler),
            graph::overrideWithValue<std::shared_ptr<AudioSourceRepository>>(
                audioSourceRepositoryProvider, source),
            graph::overrideWithValue(appDatabaseProvider,
                                     std::make_shared<AppDatabase>(DatabaseConnection::forFile(
                                         dir.filePath(QStringLiteral("orvo.db"))))),
            graph::overrideWithValue(authRepositoryProvider,
                                     std::make_shared<AuthRepository>(baseUrl, secureStore)),
            graph::overrideWith(lyricsProvider,
                                [this](graph::Ref) -> QCoro::Task<LyricsModel> {
                                    // The gate is tested when the provider runs, so set it before
                                    // the lyrics are first read. The lyrics are read after the
                                    // wait, so a test may still change them while they load.
                                    if (lyricsGate)
                                        co_await *lyricsGate;
                                    co_return lyrics;
                                }),
        });
    }

    // The destructor body runs before the members go, so tasks still under way can use the scope,
    // handler and backend while they finish.
    ~PlayerViewsRig() { finishPendingTasks(); }

    graph::ProviderContainer &container() { return scope->container(); }

    static Track track(const QString &id, qint64 durationMs = 240000)
    {
        Track track;
        track.id = id;
        track.title = QStringLiteral("Title ") + id;
        track.artistName = QStringLiteral("Artist ") + id;
        track.durationMs = durationMs;
        return track;
    }
    // The duration equals the default of track(), but the artist carries no id here: "Artist"
    // against "Artist a" for track "a".
    static QJsonObject trackRecord(const QString &id)
    {
        return QJsonObject{{"track_id", id},
                           {"title", "Title " + id},
                           {"artist", "Artist"},
                           {"duration_ms", 240000}};
    }

    // Plays the tracks as a new queue, starting with the first.
    void play(const QStringList &ids)
    {
        QList<Track> tracks;
        for (const QString &id : ids)
            tracks.append(track(id));
        // Waits for playTracks to finish, so the caller can check the result on the next line.
        runTask(container().read(playerServiceProvider)->playTracks(tracks));
    }

    // Members are destroyed in reverse order. The folder comes first so that it outlives the
    // settings and the database kept in it, and the scope comes last so that it goes before what
    // it was given.
    QTemporaryDir dir;
    ScriptedHttpServer backend;
    std::shared_ptr<QSettings> preferences;
    std::shared_ptr<FakeSecureStore> secureStore = std::make_shared<FakeSecureStore>();
    std::shared_ptr<EveryTrackSource> source = std::make_shared<EveryTrackSource>();
    FakeAudioEngine *engine = nullptr;
    std::shared_ptr<OrvoAudioHandler> handler;
    LyricsModel lyrics = LyricsModel::notFound();
    // While set and not fired, the lyrics stay loading.
    std::shared_ptr<AsyncEvent> lyricsGate;
    std::unique_ptr<graph::ProviderScope> scope;
};

} // namespace orvo::testing
