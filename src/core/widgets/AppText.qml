pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// Text in one style of the type scale (AppTypography): every line is
// exactly the style's size × line height tall. `fontWeight` and
// `letterSpacing` override the style's when set (e.g. Font.Bold, 1.5).
Text {
    id: label

    property var textStyle: AppTypography.bodyMedium()
    property int fontWeight: -1
    property real letterSpacing: -1
    // Qt puts a line's extra height below the glyphs; half of it goes above
    // instead, so that text sits in the middle of its line.
    readonly property real halfLeading: (lineHeight - metrics.height) / 2

    font: {
        const f = textStyle.font;
        if (fontWeight >= 0)
            f.weight = fontWeight;
        if (letterSpacing >= 0)
            f.letterSpacing = letterSpacing;
        return f;
    }
    color: textStyle.color
    lineHeight: textStyle.font.pixelSize * textStyle.lineHeight
    lineHeightMode: Text.FixedHeight
    wrapMode: Text.Wrap
    topPadding: halfLeading
    // A line shorter than the font (the display styles) gets the glyphs'
    // overhang, in whole pixels, added below the last line; it is taken
    // back, so that the text is exactly its lines tall.
    readonly property real overhang: Math.max(0, Math.floor(Math.round(metrics.ascent)
                                                            + Math.round(metrics.descent) - lineHeight))
    bottomPadding: -halfLeading - overhang

    FontMetrics {
        id: metrics
        font: label.font
    }
}
