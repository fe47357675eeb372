#pragma once

#include "core/utils/log_categories.h"

#include <QString>

#include <exception>

namespace orvo {

// The text of a failure, for a diagnostic line.
QString textOf(const std::exception &error);

// Writes one diagnostic line; the token a stream address carries never
// reaches the log.
void logPlaybackInfo(const QString &line);
void logPlaybackWarning(const QString &line);

} // namespace orvo
