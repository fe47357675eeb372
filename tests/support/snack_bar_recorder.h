#pragma once

#include "core/utils/snack_bar_helper.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace orvo::testing {

// Stands in for the root view's snack-bar host while alive: every snack bar
// raised through SnackBarHelper is recorded.
class SnackBarRecorder : public QObject {
    Q_OBJECT
public:
    SnackBarRecorder();

    // The texts, in order.
    QStringList messages() const;
    const QList<SnackBar> &snackBars() const { return snackBars_; }
    void clear() { snackBars_.clear(); }

private:
    QList<SnackBar> snackBars_;
};

} // namespace orvo::testing
