#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace orvo {

// Stands in for the snack-bar host the root view attaches to SnackBarHelper:
// shows one message at a time, the newest replacing the one shown.
class RecordingMessenger : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void showErrorSnackBar(const QVariant &message);

    QString shown;
    QStringList received;
};

} // namespace orvo
