/*
 * Mirrors the update state into text and flags for a dialog, and forwards the dialog's actions to
 * the notifier behind updateProvider. State flows one way: the watch callback replaces state_, and
 * the getters read only that copy.
 */
#include "features/updates/presentation/update_dialog_view_model.h"

#include "features/updates/updates_providers.h"

#include <cmath>

namespace orvo {

UpdateDialogViewModel::UpdateDialogViewModel(QObject *parent) : GraphViewModel(parent)
{
    watchState();
}

UpdateDialogViewModel::UpdateDialogViewModel(graph::ProviderContainer &container, QObject *parent)
    : GraphViewModel(container, parent)
{
    watchState();
}

void UpdateDialogViewModel::watchState()
{
    watch(updateProvider, [this](const UpdateState &state) {
        // Must be worked out before state_ is overwritten: only the step from no update to some
        // update counts, so progress changes do not reopen the dialog.
        const bool appeared = !state_.availableUpdate && state.availableUpdate;
        state_ = state;
        emit changed();
        if (appeared && listening_)
            emit openRequested();
    });
}

QString UpdateDialogViewModel::versionText() const
{
    if (!state_.availableUpdate)
        return {};
    return QStringLiteral("Version ") + state_.availableUpdate->version +
           QStringLiteral(" est prête à être installée.");
}

QString UpdateDialogViewModel::releaseNotes() const
{
    return state_.availableUpdate ? state_.availableUpdate->releaseNotes : QString();
}

QString UpdateDialogViewModel::savedText() const
{
    if (!state_.savedFile)
        return {};
    return QStringLiteral("Le programme d'installation a été enregistré ici : ") +
           *state_.savedFile;
}

QString UpdateDialogViewModel::percentText() const
{
    // Progress is a fraction: 0.426 gives 42.6, rounded to "43%".
    return QString::number(std::lround(state_.downloadProgress * 100)) + QLatin1Char('%');
}

void UpdateDialogViewModel::showIfNeeded()
{
    if (listening_)
        return;
    // Later calls return early, so an update already found is announced here at most once.
    listening_ = true;
    // No earlier state for this listener: an update already found counts.
    if (state_.availableUpdate)
        emit openRequested();
}

void UpdateDialogViewModel::update()
{
    if (state_.isDownloading)
        return;
    // The task is not awaited; progress and errors come back through the watched state.
    container().readNotifier(updateProvider)->downloadAndInstallUpdate();
}

void UpdateDialogViewModel::checkForUpdates()
{
    container().readNotifier(updateProvider)->checkForUpdates();
}

} // namespace orvo
