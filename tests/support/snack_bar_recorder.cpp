#include "support/snack_bar_recorder.h"

#include "core/utils/snack_bar_helper.h"

namespace orvo::testing {

SnackBarRecorder::SnackBarRecorder()
{
    SnackBarHelper::scaffoldMessengerKey() = this;
}

SnackBarRecorder::~SnackBarRecorder()
{
    if (SnackBarHelper::scaffoldMessengerKey() == this)
        SnackBarHelper::scaffoldMessengerKey() = nullptr;
}

void SnackBarRecorder::showErrorSnackBar(const QVariant &message)
{
    messages_.append(message.toString());
}

} // namespace orvo::testing
