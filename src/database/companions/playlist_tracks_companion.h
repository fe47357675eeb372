#pragma once

#include "database/sql_value.h"
#include "database/value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvo {

// A partial row of playlist_tracks: every field is absent or present; writing it
// touches only the present columns.
struct PlaylistTracksCompanion {
    Value<QString> playlistId{};
    Value<QString> trackId{};
    Value<qint64> position{};
    Value<QDateTime> addedAt{};

    // The insert form: the columns an insert requires, all present.
    static PlaylistTracksCompanion insert(QString playlistId, QString trackId, qint64 position);

    // The present columns under their SQL names, in column order.
    ColumnValues toColumns() const;
};

} // namespace orvo
