#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The global keys as the settings screen lists them.
class KeyboardShortcutList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // One {keys, description} per key, in the table's order.
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)

public:
    using QObject::QObject;

    static QVariantList entries();
};

} // namespace orvo
