#pragma once

#include "database/sql_value.h"
#include "database/value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvo {

// A partial row of cached_albums: every field is absent or present; writing it
// touches only the present columns.
struct CachedAlbumsCompanion {
    Value<QString> id{};
    Value<QString> title{};
    Value<std::optional<QString>> artistId{};
    Value<std::optional<QString>> artistName{};
    Value<std::optional<QString>> coverUrl{};
    Value<std::optional<QString>> releaseDate{};
    Value<qint64> trackCount{};
    Value<QString> genres{};
    Value<QDateTime> cachedAt{};

    // The insert form: the columns an insert requires, all present.
    static CachedAlbumsCompanion insert(QString id, QString title);

    // The present columns under their SQL names, in column order.
    ColumnValues toColumns() const;
};

} // namespace orvo
