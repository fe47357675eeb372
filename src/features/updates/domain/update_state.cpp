/*
 * Derives the next update state from the current one, overwriting only what the change names.
 */
#include "features/updates/domain/update_state.h"

namespace orvo {

UpdateState UpdateState::copyWith(const Changes &changes) const
{
    UpdateState next = *this;
    if (changes.isChecking)
        next.isChecking = *changes.isChecking;
    if (changes.isDownloading)
        next.isDownloading = *changes.isDownloading;
    if (changes.downloadProgress)
        next.downloadProgress = *changes.downloadProgress;
    if (changes.availableUpdate)
        next.availableUpdate = changes.availableUpdate;
    // Clearing comes before setting, so a change with both clearError and error ends with the new
    // error; savedFile follows the same order.
    if (changes.clearError)
        next.error.reset();
    if (changes.error)
        next.error = changes.error;
    if (changes.clearSavedFile)
        next.savedFile.reset();
    if (changes.savedFile)
        next.savedFile = changes.savedFile;
    return next;
}

} // namespace orvo
