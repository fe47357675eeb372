#pragma once

#include "core/graph/provider_container.h"
#include "features/tracks/domain/track.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvo {

// What the catalogue pages ask of playback and navigation. Playback errors
// are the player's to report; these only log what escapes it.
namespace catalogue {

void playTrack(graph::ProviderContainer &container, Track track);
void playTracks(graph::ProviderContainer &container, QList<Track> tracks, int startIndex);
// Turns shuffle on, for the controls too, then plays the tracks.
void shuffleTracks(graph::ProviderContainer &container, QList<Track> tracks);
// Pushes the location of the id when it is present and not empty.
void pushIfId(graph::ProviderContainer &container, QString (*location)(const QString &),
              const std::optional<QString> &id);

} // namespace catalogue
} // namespace orvo
