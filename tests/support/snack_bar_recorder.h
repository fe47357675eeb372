#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace orvo::testing {

// Stands in for the root view's snack-bar host while alive: every message
// services raise through SnackBarHelper is recorded.
class SnackBarRecorder : public QObject {
    Q_OBJECT
public:
    SnackBarRecorder();
    ~SnackBarRecorder() override;

    const QStringList &messages() const { return messages_; }
    void clear() { messages_.clear(); }

    Q_INVOKABLE void showErrorSnackBar(const QVariant &message);

private:
    QStringList messages_;
};

} // namespace orvo::testing
