#pragma once

#include "core/graph/graph_view_model.h"

#include <QString>

namespace orvo {

// What the login and registration pages share: the busy flag that disables
// the main button and the one error line.
class AuthFormViewModel : public graph::GraphViewModel {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    using GraphViewModel::GraphViewModel;

    bool busy() const { return busy_; }
    QString errorMessage() const { return errorMessage_; }

signals:
    void busyChanged();
    void errorMessageChanged();

protected:
    void setBusy(bool busy);
    void setErrorMessage(const QString &message);
    // Leaves the page for `location` on the current router.
    void go(const QString &location);

private:
    bool busy_ = false;
    QString errorMessage_;
};

} // namespace orvo
