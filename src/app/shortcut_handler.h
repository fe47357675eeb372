#pragma once

#include "core/graph/graph_view_model.h"

#include <QtQml/qqmlregistration.h>

namespace orvo {

// Carries out the global keys: playback, volume and like through the player's actions,
// closing and searching through the views (closeRequested, searchRequested).
class ShortcutHandler : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ShortcutHandler(QObject *parent = nullptr);
    ShortcutHandler(graph::ProviderContainer &container, QObject *parent = nullptr);

    // True when the key press was a global key and was carried out.
    Q_INVOKABLE bool handleKey(int key, int modifiers);

signals:
    void closeRequested();
    void searchRequested();
};

} // namespace orvo
