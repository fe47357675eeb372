pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// Text in one style of the type scale (AppTypography). `fontWeight`
// overrides the style's weight when set (e.g. Font.Bold).
Text {
    property var textStyle: AppTypography.bodyMedium()
    property int fontWeight: -1

    font: {
        const f = textStyle.font;
        if (fontWeight >= 0)
            f.weight = fontWeight;
        return f;
    }
    color: textStyle.color
    lineHeight: textStyle.lineHeight
    lineHeightMode: Text.ProportionalHeight
    wrapMode: Text.Wrap
}
