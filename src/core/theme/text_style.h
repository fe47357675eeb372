#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// One style of the type scale: the font (family, size, weight, letter
// spacing), the colour and the line height as a multiple of the size.
struct TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal lineHeight MEMBER lineHeight)

public:
    QFont font;
    QColor color;
    qreal lineHeight = 1.0;

    bool operator==(const TextStyle &other) const = default;
};

} // namespace orvo
