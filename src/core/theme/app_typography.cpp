/*
 * Builds every text style from fixed numbers through one helper. The family is asked of Theme on
 * each call, so a style built before AppFonts::load() has run carries the system family and does
 * not change afterwards. Callers get their own copy; nothing is cached.
 */
#include "core/theme/app_typography.h"

#include "core/theme/theme.h"

namespace orvo {

namespace {
// Same values as Theme's textPrimary and textSecondary, but separate copies: a palette change has
// to be made in both places.
constexpr QRgb kText = 0xFFF0F0F5;
constexpr QRgb kSecondary = 0xFF8888AA;

TextStyle style(int size, int weight, qreal letterSpacing, qreal lineHeight, QRgb defaultColor,
                const QColor &color = {})
{
    TextStyle s;
    s.font.setFamily(Theme::fontFamily());
    s.font.setPixelSize(size);
    s.font.setWeight(QFont::Weight(weight));
    s.font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    // An invalid colour means "not given". A fully transparent colour is valid, so it is kept
    // rather than replaced by the default.
    s.color = color.isValid() ? color : QColor::fromRgba(defaultColor);
    // A multiple, not pixels: size 14 at 1.43 gives lines about 20 pixels high.
    s.lineHeight = lineHeight;
    return s;
}
} // namespace

TextStyle AppTypography::displayLarge()
{
    return style(57, 700, -0.25, 1.12, kText);
}
TextStyle AppTypography::displayMedium()
{
    return style(45, 700, 0, 1.16, kText);
}
TextStyle AppTypography::displaySmall()
{
    return style(36, 700, 0, 1.22, kText);
}
TextStyle AppTypography::headlineLarge()
{
    return style(32, 600, 0, 1.25, kText);
}
TextStyle AppTypography::headlineMedium(const QColor &color)
{
    return style(28, 600, 0, 1.29, kText, color);
}
TextStyle AppTypography::headlineSmall()
{
    return style(24, 600, 0, 1.33, kText);
}
TextStyle AppTypography::titleLarge()
{
    return style(22, 600, 0, 1.27, kText);
}
TextStyle AppTypography::titleMedium()
{
    return style(16, 500, 0.15, 1.5, kText);
}
TextStyle AppTypography::titleSmall()
{
    return style(14, 500, 0.1, 1.43, kText);
}
TextStyle AppTypography::bodyLarge()
{
    return style(16, 400, 0.5, 1.5, kText);
}
TextStyle AppTypography::bodyMedium(const QColor &color)
{
    return style(14, 400, 0.25, 1.43, kText, color);
}
TextStyle AppTypography::bodySmall(const QColor &color)
{
    return style(12, 400, 0.4, 1.33, kSecondary, color);
}
TextStyle AppTypography::labelLarge(const QColor &color)
{
    return style(14, 500, 0.1, 1.43, kText, color);
}
TextStyle AppTypography::labelMedium()
{
    return style(12, 500, 0.5, 1.33, kSecondary);
}
TextStyle AppTypography::labelSmall(const QColor &color)
{
    return style(11, 500, 0.5, 1.45, kSecondary, color);
}

} // namespace orvo
