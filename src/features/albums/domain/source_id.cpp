/*
 * Forms a record's prefixed id, refusing a missing or empty one before the prefix is added.
 */
#include "features/albums/domain/source_id.h"

namespace orvo {

QString sourceId(const JsonReader &record, const QString &prefix)
{
    const auto id = record.text({"id"});
    if (!id || id->isEmpty())
        throw JsonTypeError("\"id\" is absent, expected an id");
    return prefix + *id;
}

} // namespace orvo
