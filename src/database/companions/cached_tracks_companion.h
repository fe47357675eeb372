#pragma once

#include "database/sql_value.h"
#include "database/value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvo {

// A partial row of cached_tracks: every field is absent or present; writing it
// touches only the present columns.
struct CachedTracksCompanion {
    Value<QString> id{};
    Value<QString> title{};
    Value<std::optional<QString>> artistId{};
    Value<std::optional<QString>> artistName{};
    Value<std::optional<QString>> albumId{};
    Value<std::optional<QString>> albumTitle{};
    Value<qint64> durationMs{};
    Value<std::optional<QString>> coverUrl{};
    Value<std::optional<QString>> streamUrl{};
    Value<std::optional<QString>> isrc{};
    Value<std::optional<QString>> localFilePath{};
    Value<QString> genres{};
    Value<QDateTime> cachedAt{};

    // The insert form: the columns an insert requires, all present.
    static CachedTracksCompanion insert(QString id, QString title);

    // The present columns under their SQL names, in column order.
    ColumnValues toColumns() const;
};

} // namespace orvo
