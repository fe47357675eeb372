#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvo {

// The size rules of AppImage. QML passes undefined for an absent size.
class AppImageSizing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AppImageSizing(QObject *parent = nullptr) : QObject(parent) {}

    // The width the image is decoded at: three times the width, else three
    // times the height, each only when finite; else 800.
    static int _calculateMemCacheWidth(std::optional<double> width, std::optional<double> height);
    // The placeholder's note icon: 0.4 x the width (else the height, else 48),
    // clamped to 16..48; 48 when that size is not finite.
    static double _placeholderIconSize(std::optional<double> width, std::optional<double> height);

    Q_INVOKABLE static int memCacheWidth(const QVariant &width, const QVariant &height);
    Q_INVOKABLE static double placeholderIconSize(const QVariant &width, const QVariant &height);
};

} // namespace orvo
