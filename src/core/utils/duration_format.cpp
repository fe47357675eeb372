#include "core/utils/duration_format.h"

namespace orvo::DurationExtensions {

QString formatted(std::chrono::milliseconds duration)
{
    const qint64 seconds = std::max<qint64>(0, duration.count() / 1000);
    const qint64 h = seconds / 3600;
    const qint64 m = seconds / 60 % 60;
    const qint64 s = seconds % 60;
    const auto twoDigits = [](qint64 value) {
        return QString::number(value).rightJustified(2, u'0');
    };
    if (h == 0)
        return QString::number(m) + u':' + twoDigits(s);
    return QString::number(h) + u':' + twoDigits(m) + u':' + twoDigits(s);
}

} // namespace orvo::DurationExtensions
