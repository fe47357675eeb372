#include "features/tracks/presentation/catalogue_actions.h"

#include "core/router/app_router_provider.h"
#include "features/player/presentation/player_providers.h"

#include <QDebug>

namespace orvo::catalogue {

namespace {
QCoro::Task<> guarded(const char *what, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[Catalogue]" << what << "failed:" << error.what();
    }
}
} // namespace

void playTrack(graph::ProviderContainer &container, Track track)
{
    guarded("playTrack", container.read(playerServiceProvider)->playTrack(std::move(track)));
}

void playTracks(graph::ProviderContainer &container, QList<Track> tracks, int startIndex)
{
    guarded("playTracks",
            container.read(playerServiceProvider)->playTracks(std::move(tracks), startIndex));
}

QCoro::Task<> shuffleTracks(graph::ProviderContainer &container, QList<Track> tracks)
{
    try {
        co_await playShuffled(container, std::move(tracks));
    } catch (const std::exception &error) {
        qWarning().noquote() << "[Catalogue] shuffle failed:" << error.what();
    }
}

void pushIfId(graph::ProviderContainer &container, const QString &prefix,
              const std::optional<QString> &id)
{
    if (id && !id->isEmpty())
        container.read(appRouterProvider)->push(prefix + *id);
}

} // namespace orvo::catalogue
