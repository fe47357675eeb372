/*
 * Carries the catalogue pages' requests to the player and the router. Playback is started and left
 * to run detached, so these functions return without waiting for it; the two texts passed along
 * name the source and the action.
 */
#include "features/tracks/presentation/catalogue_actions.h"

#include "core/async/detached.h"
#include "core/router/app_router_provider.h"
#include "features/player/player_providers.h"

namespace orvo::catalogue {

void playTrack(graph::ProviderContainer &container, Track track)
{
    runDetached(container.read(playerServiceProvider)->playTrack(std::move(track)),
                QStringLiteral("Catalogue"), QStringLiteral("playTrack"));
}

void playTracks(graph::ProviderContainer &container, QList<Track> tracks, int startIndex)
{
    runDetached(container.read(playerServiceProvider)->playTracks(std::move(tracks), startIndex),
                QStringLiteral("Catalogue"), QStringLiteral("playTracks"));
}

void shuffleTracks(graph::ProviderContainer &container, QList<Track> tracks)
{
    // Shuffling has its own path through playShuffled and takes no start index, unlike playTracks.
    runDetached(playShuffled(container, std::move(tracks)), QStringLiteral("Catalogue"),
                QStringLiteral("shuffleTracks"));
}

// The location is built only after the check, so an absent or empty id neither calls the function
// nor leaves the page.
void pushIfId(graph::ProviderContainer &container, QString (*location)(const QString &),
              const std::optional<QString> &id)
{
    if (id && !id->isEmpty())
        container.read(appRouterProvider)->push(location(*id));
}

} // namespace orvo::catalogue
