#pragma once

#include <QString>

#include <optional>

namespace orvo {

enum class DownloadStatus { queued, downloading, completed, failed };

// "DownloadStatus.queued" and so on.
QString toString(DownloadStatus status);

// Where one track's download stands.
struct DownloadState {
    DownloadStatus status = DownloadStatus::queued;
    // 0.0 to 1.0: 0.0 while queued or failed, 1.0 when completed.
    double progress = 0.0;
    // The failure's text, for failed only.
    std::optional<QString> error;

    static DownloadState queued() { return {DownloadStatus::queued, 0.0, std::nullopt}; }
    static DownloadState downloading(double progress)
    {
        return {DownloadStatus::downloading, progress, std::nullopt};
    }
    static DownloadState completed() { return {DownloadStatus::completed, 1.0, std::nullopt}; }
    static DownloadState failed(std::optional<QString> error)
    {
        return {DownloadStatus::failed, 0.0, std::move(error)};
    }

    QString toString() const;
    friend bool operator==(const DownloadState &, const DownloadState &) = default;
};

} // namespace orvo
