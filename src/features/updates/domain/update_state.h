#pragma once

#include "features/updates/domain/release_info.h"

#include <QString>

#include <optional>

namespace orvo {

// Where the update check and the installer download stand.
struct UpdateState {
    bool isChecking = false;
    // The installer is being downloaded, checked or opened.
    bool isDownloading = false;
    double downloadProgress = 0.0;
    std::optional<ReleaseInfo> availableUpdate;
    std::optional<QString> error;
    // Where the downloaded installer was saved when this platform does not
    // open it.
    std::optional<QString> savedFile;

    // The fields to change; those left out keep their value. An update once
    // found is never removed; clearing the error is asked for explicitly.
    struct Changes {
        std::optional<bool> isChecking = {};
        std::optional<bool> isDownloading = {};
        std::optional<double> downloadProgress = {};
        std::optional<ReleaseInfo> availableUpdate = {};
        std::optional<QString> error = {};
        bool clearError = false;
        std::optional<QString> savedFile = {};
        bool clearSavedFile = false;
    };
    UpdateState copyWith(const Changes &changes) const;

    friend bool operator==(const UpdateState &, const UpdateState &) = default;
};

} // namespace orvo
