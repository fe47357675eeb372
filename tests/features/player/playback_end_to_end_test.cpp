#include "core/async/run_task.h"
#include "core/network/api_client.h"
#include "database/app_database.h"
#include "features/player/data/audio_source_repository.h"
#include "features/player/data/mpv_audio_engine.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/data/player_service.h"
#include "features/recommendations/data/history_repository.h"
#include "features/recommendations/data/recommendation_repository.h"
#include "support/recording_taskbar_buttons.h"
#include "support/snack_bar_recorder.h"
#include "support/standin_launcher.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo;
using namespace std::chrono_literals;
using orvo::testing::SnackBarRecorder;
using orvo::testing::StandinLauncher;

namespace {

// The real engine (silent output) against the stand-in backend.
TEST(PlaybackEndToEnd, PlayTrackPlaysRecordsOneListenAndAppendsRelatedTracks)
{
    StandinLauncher standin;
    // Each later step builds on this origin, so an empty one ends the test here with a clear
    // message.
    ASSERT_FALSE(standin.origin().isEmpty()) << "the stand-in backend did not start";
    SnackBarRecorder snacks;
    auto client = ApiClient::create(standin.origin(), {});
    const QJsonObject credentials{{"username", StandinLauncher::demoUser()},
                                  {"password", StandinLauncher::demoPassword()}};
    const QString token =
        runTask(client->post<QJsonObject>(QStringLiteral("/api/auth/login"), credentials))
            .value(QStringLiteral("token"))
            .toString();
    ASSERT_FALSE(token.isEmpty());
    // The client had to exist before the login could run, so the token is supplied afterwards. It
    // is captured by value because the client keeps the callable beyond this statement.
    client->setTokenSource([token]() -> QCoro::Task<std::optional<QString>> { co_return token; });

    RecommendationRepository recommendations(client);
    const QList<Track> catalogue = runTask(recommendations.getRecommendations());
    ASSERT_FALSE(catalogue.isEmpty());
    const Track played = catalogue.first();

    QTemporaryDir dir;
    // The base address is read through a reference to standin, which is declared first and
    // therefore outlives the source.
    auto source = std::make_shared<QobuzAudioSourceRepository>(
        std::make_shared<AppDatabase>(
            DatabaseConnection::forFile(dir.filePath(QStringLiteral("orvo.db")))),
        QobuzAudioSourceRepository::Settings{
            [&standin] { return standin.origin(); }, [] { return QStringLiteral("low"); },
            [token]() -> QCoro::Task<std::optional<QString>> { co_return token; }});
    auto engine = std::make_unique<MpvAudioEngine>(QStringLiteral("null"));
    // The handler takes ownership of the engine below; this pointer stays usable for reading the
    // playback state as long as the handler lives.
    MpvAudioEngine *player = engine.get();
    auto handler = std::make_shared<OrvoAudioHandler>(std::move(engine),
                                                      std::make_shared<RecordingTaskbarButtons>());
    auto service =
        PlayerService::create(handler, source, std::make_shared<HistoryRepository>(client),
                              std::make_shared<RecommendationRepository>(client));

    runTask(service->playTrack(played), 30s);
    // A position beyond 300 ms shows that audio is really advancing, which the playing flag alone
    // would not prove.
    ASSERT_TRUE(waitUntil([&] { return player->playing() && player->position() > 300ms; }, 30s))
        << "playing " << player->playing() << ", position " << player->position().count();
    EXPECT_TRUE(snacks.messages().isEmpty()) << snacks.messages().join("; ").toStdString();

    // The related tracks arrive after the trigger: the queue grows beyond the track.
    ASSERT_TRUE(waitUntil([&] { return handler->queue().value().size() > 1; }, 30s));
    const QList<MediaItem> queue = handler->queue().value();
    EXPECT_EQ(queue.first().id, played.id);
    // The 1 stands for the played track itself; the limit applies to the related tracks added
    // after it.
    EXPECT_LE(queue.size(), 1 + RecommendationRepository::kRadioKeepLimit);
    for (int i = 1; i < queue.size(); ++i)
        EXPECT_NE(queue.at(i).id, played.id);

    // Exactly one listen, with the track's values.
    QJsonArray listens;
    // Each poll sends a new request, and listens keeps the last answer for the checks below.
    ASSERT_TRUE(waitUntil(
        [&] {
            listens = runTask(client->get<QJsonArray>(QStringLiteral("/api/history")));
            return !listens.isEmpty();
        },
        30s));
    ASSERT_EQ(listens.size(), 1);
    const QJsonObject listen = listens.first().toObject();
    EXPECT_EQ(listen.value("track_id").toString(), played.id);
    EXPECT_EQ(listen.value("title").toString(), played.title);
    EXPECT_EQ(listen.value("artist").toString(), played.artistName);
    EXPECT_EQ(listen.value("duration_ms").toInteger(), played.durationMs);
    runTask(service->pause());
}

} // namespace
