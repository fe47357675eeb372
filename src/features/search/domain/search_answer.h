#pragma once

#include "features/albums/domain/album.h"
#include "features/artists/domain/artist.h"
#include "features/tracks/domain/track.h"

#include <QJsonObject>
#include <QList>

namespace orvo {

// Every catalogue item of one backend search answer, mapped. The answer's ids
// are already program ids; a missing list counts as empty. Every string key
// must hold a string: anything else throws JsonTypeError.
struct SearchAnswer {
    QList<Track> tracks;
    QList<Album> albums;
    QList<Artist> artists;

    static SearchAnswer fromJson(const QJsonObject &answer);

    // One search hit of each kind.
    static Track trackOf(const QJsonObject &hit);
    static Album albumOf(const QJsonObject &hit);
    static Artist artistOf(const QJsonObject &hit);
};

} // namespace orvo
