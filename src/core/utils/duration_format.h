#pragma once

#include <QString>

#include <chrono>

namespace orvo::DurationExtensions {

// "m:ss" under an hour (3:05, 0:07), else "h:mm:ss" (1:02:09); parts of a
// second are dropped.
QString formatted(std::chrono::milliseconds duration);

} // namespace orvo::DurationExtensions
