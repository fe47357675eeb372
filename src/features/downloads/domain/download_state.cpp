/*
 * Turns a status or a whole download state into readable text.
 */
#include "features/downloads/domain/download_state.h"

namespace orvo {

QString toString(DownloadStatus status)
{
    switch (status) {
    case DownloadStatus::queued:
        return QStringLiteral("DownloadStatus.queued");
    case DownloadStatus::downloading:
        return QStringLiteral("DownloadStatus.downloading");
    case DownloadStatus::completed:
        return QStringLiteral("DownloadStatus.completed");
    case DownloadStatus::failed:
        break;
    }
    return QStringLiteral("DownloadStatus.failed");
}

QString DownloadState::toString() const
{
    // A running download at 0.5 without an error gives DownloadState(DownloadStatus.downloading,
    // 0.5). The error is filled in last, so percent signs in its text are not taken for markers.
    return QStringLiteral("DownloadState(%1, %2%3)")
        .arg(orvo::toString(status))
        .arg(progress)
        .arg(error ? QStringLiteral(", ") + *error : QString());
}

} // namespace orvo
