/*
 * Works out decode widths and placeholder icon sizes for images. The QML entry points first turn
 * loosely typed arguments into optional numbers, then hand them to the typed rules.
 */
#include "core/widgets/app_image_sizing.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace orvo {

namespace {
// Undefined, null and anything that does not convert to a number all count as absent.
std::optional<double> size(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}
int timesThree(double size)
{
    // Capped while still a double, because converting a value beyond int's range is undefined.
    return int(std::min(size * 3, double(INT_MAX)));
}
} // namespace

int AppImageSizing::_calculateMemCacheWidth(std::optional<double> width,
                                            std::optional<double> height)
{
    // An infinite width falls through to the height: infinite by 50 gives 150.
    if (width && std::isfinite(*width))
        return timesThree(*width);
    if (height && std::isfinite(*height))
        return timesThree(*height);
    return 800;
}

double AppImageSizing::_placeholderIconSize(std::optional<double> width,
                                            std::optional<double> height)
{
    // Unlike the decode width, a non-finite width does not fall back to the height here. With both
    // absent, 48 * 0.4 gives 19.2.
    const double size = width.value_or(height.value_or(48));
    if (!std::isfinite(size))
        return 48;
    // Width 30 gives 12, raised to 16; 100 gives 40; 200 gives 80, cut to 48.
    return std::clamp(size * 0.4, 16.0, 48.0);
}

int AppImageSizing::memCacheWidth(const QVariant &width, const QVariant &height)
{
    return _calculateMemCacheWidth(size(width), size(height));
}

double AppImageSizing::placeholderIconSize(const QVariant &width, const QVariant &height)
{
    return _placeholderIconSize(size(width), size(height));
}

} // namespace orvo
