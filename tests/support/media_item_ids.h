#pragma once

#include "features/player/domain/media_item.h"

#include <QList>
#include <QStringList>

namespace orvo::testing {

// The ids of a list of media items, in order: what a queue assertion compares.
inline QStringList idsOf(const QList<MediaItem> &items)
{
    QStringList ids;
    for (const MediaItem &item : items)
        ids.append(item.id);
    return ids;
}

} // namespace orvo::testing
