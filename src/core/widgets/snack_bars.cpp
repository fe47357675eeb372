/*
 * Passes the message to the shared messenger object through a by-name call, which Qt resolves at
 * run time.
 */
#include "core/widgets/snack_bars.h"

#include "core/utils/snack_bar_helper.h"

#include <QMetaObject>
#include <QVariant>

namespace orvo {

void showSnackBar(const QString &message)
{
    if (QObject *host = SnackBarHelper::scaffoldMessengerKey())
        QMetaObject::invokeMethod(host, "showSnackBar", Q_ARG(QVariant, QVariant(message)));
}

} // namespace orvo
