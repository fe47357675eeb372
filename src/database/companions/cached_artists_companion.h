#pragma once

#include "database/sql_value.h"
#include "database/value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvo {

// A partial row of cached_artists: every field is absent or present; writing it
// touches only the present columns.
struct CachedArtistsCompanion {
    Value<QString> id{};
    Value<QString> name{};
    Value<std::optional<QString>> imageUrl{};
    Value<QString> genres{};
    Value<std::optional<QString>> disambiguation{};
    Value<std::optional<QString>> country{};
    Value<QDateTime> cachedAt{};

    // The insert form: the columns an insert requires, all present.
    static CachedArtistsCompanion insert(QString id, QString name);

    // The present columns under their SQL names, in column order.
    ColumnValues toColumns() const;
};

} // namespace orvo
