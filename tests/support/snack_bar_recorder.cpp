/*
 * Listens to SnackBarHelper's signal and keeps each snack bar in order of arrival. The connection
 * ends with the recorder, so create it before the action under test.
 */
#include "support/snack_bar_recorder.h"

namespace orvo::testing {

SnackBarRecorder::SnackBarRecorder()
{
    connect(SnackBarHelper::scaffoldMessengerKey(), &SnackBarHelper::snackBarRequested, this,
            [this](const SnackBar &snackBar) { snackBars_.append(snackBar); });
}

QStringList SnackBarRecorder::messages() const
{
    QStringList texts;
    for (const SnackBar &snackBar : snackBars_)
        texts.append(snackBar.text);
    return texts;
}

} // namespace orvo::testing
