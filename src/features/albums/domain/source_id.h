#pragma once

#include "core/utils/json_reader.h"

#include <QString>

namespace orvo {

// The program id of a relayed record: the source prefix followed by the text
// of its "id". A record without an id is refused with JsonTypeError; a bare
// prefix would make every such record share one cache row.
QString sourceId(const JsonReader &record, const QString &prefix);

} // namespace orvo
