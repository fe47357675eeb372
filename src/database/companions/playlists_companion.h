#pragma once

#include "database/sql_value.h"
#include "database/value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvo {

// A partial row of playlists: every field is absent or present; writing it
// touches only the present columns.
struct PlaylistsCompanion {
    Value<QString> id{};
    Value<QString> name{};
    Value<std::optional<QString>> description{};
    Value<bool> isPublic{};
    Value<std::optional<QString>> coverUrl{};
    Value<QDateTime> createdAt{};
    Value<QDateTime> updatedAt{};

    // The insert form: the columns an insert requires, all present.
    static PlaylistsCompanion insert(QString id, QString name);

    // The present columns under their SQL names, in column order.
    ColumnValues toColumns() const;
};

} // namespace orvo
