#pragma once

#include "core/graph/graph_view_model.h"
#include "core/utils/snack_bar_helper.h"

#include <QtQml/qqmlregistration.h>

namespace orvo {

// The root view's state: the offline flag, and the global messenger whose
// snack bars the root view's host shows.
class OrvoAppViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)
    Q_PROPERTY(orvo::SnackBarHelper *messenger READ messenger CONSTANT)

public:
    explicit OrvoAppViewModel(QObject *parent = nullptr);

    bool offline() const { return offline_; }
    static SnackBarHelper *messenger() { return SnackBarHelper::scaffoldMessengerKey(); }

signals:
    void offlineChanged();

private:
    bool offline_ = false;
};

} // namespace orvo
