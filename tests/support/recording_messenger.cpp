/*
 * Keeps the newest message in shown and the whole sequence in received.
 */
#include "support/recording_messenger.h"

namespace orvo {

void RecordingMessenger::showErrorSnackBar(const QVariant &message)
{
    shown = message.toString();
    received.append(shown);
}

} // namespace orvo
