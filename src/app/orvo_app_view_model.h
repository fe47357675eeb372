#pragma once

#include "core/graph/graph_view_model.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The root view's state: the offline flag, and the snack-bar host that it
// attaches as the global messenger for services.
class OrvoAppViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)
    Q_PROPERTY(QObject *messenger READ messenger WRITE setMessenger NOTIFY messengerChanged)

public:
    explicit OrvoAppViewModel(QObject *parent = nullptr);
    ~OrvoAppViewModel() override;

    bool offline() const { return offline_; }
    QObject *messenger() const { return messenger_; }
    void setMessenger(QObject *messenger);

signals:
    void offlineChanged();
    void messengerChanged();

private:
    bool offline_ = false;
    QPointer<QObject> messenger_;
};

} // namespace orvo
