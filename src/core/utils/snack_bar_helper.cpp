#include "core/utils/snack_bar_helper.h"

#include <QMetaObject>
#include <QVariant>

namespace orvo {

QPointer<QObject> &SnackBarHelper::scaffoldMessengerKey()
{
    static QPointer<QObject> messenger;
    return messenger;
}

void SnackBarHelper::_showSnackBar(const QString &message)
{
    QObject *messenger = scaffoldMessengerKey();
    if (!messenger)
        return;
    QMetaObject::invokeMethod(messenger, "showErrorSnackBar", Q_ARG(QVariant, QVariant(message)));
}

} // namespace orvo
