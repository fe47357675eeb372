/*
 * Passes on the family from AppFonts, and replaces a colour's alpha rather than multiplying it.
 */
#include "core/theme/theme.h"

#include "core/theme/app_fonts.h"

namespace orvo {

QString Theme::fontFamily()
{
    return AppFonts::family();
}

QColor Theme::withAlpha(const QColor &color, qreal alpha)
{
    QColor c = color;
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace orvo
