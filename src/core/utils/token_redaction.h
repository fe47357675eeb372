#pragma once

#include <QString>

namespace orvo {

// Removes the value of every "token" query parameter from a text that is
// about to be logged or shown: stream addresses carry the bearer token there.
QString redactToken(const QString &text);

} // namespace orvo
