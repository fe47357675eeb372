#pragma once

#include "core/graph/graph_view_model.h"
#include "core/utils/snack_bar_helper.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The root view's state: the offline flag, whether the sign-in state is
// known yet (until then the window shows only its background, rather than a
// login page that a stored token would replace a moment later), and the
// global messenger whose snack bars the root view's host shows.
class OrvoAppViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)
    Q_PROPERTY(bool signInStatusKnown READ signInStatusKnown NOTIFY signInStatusKnownChanged)
    Q_PROPERTY(orvo::SnackBarHelper *messenger READ messenger CONSTANT)

public:
    explicit OrvoAppViewModel(QObject *parent = nullptr);

    bool offline() const { return offline_; }
    bool signInStatusKnown() const { return signInStatusKnown_; }
    static SnackBarHelper *messenger() { return SnackBarHelper::scaffoldMessengerKey(); }

signals:
    void offlineChanged();
    void signInStatusKnownChanged();

private:
    QCoro::Task<> awaitSignInStatus();

    bool offline_ = false;
    bool signInStatusKnown_ = false;
};

} // namespace orvo
