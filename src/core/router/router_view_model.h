#pragma once

#include "core/graph/graph_view_model.h"
#include "core/router/app_router.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvo {

// The router of the active graph, for QML: `Router.current` is the
// AppRouter that the navigators show (replaced on sign-in and sign-out), and
// go/push/pop navigate it from any screen.
class RouterViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(Router)
    QML_SINGLETON
    Q_PROPERTY(orvo::AppRouter *current READ current NOTIFY currentChanged)
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)

public:
    explicit RouterViewModel(QObject *parent = nullptr);

    AppRouter *current() const { return router_.get(); }
    QString location() const { return router_ ? router_->location() : QString(); }

    Q_INVOKABLE void go(const QString &location);
    Q_INVOKABLE void push(const QString &location);
    // Closes the page on top; with nothing below it, goes to `fallback`.
    Q_INVOKABLE void pop(const QString &fallback = {});

signals:
    void currentChanged();
    void locationChanged();

private:
    std::shared_ptr<AppRouter> router_;
};

} // namespace orvo
