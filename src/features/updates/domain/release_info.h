#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo {

// The latest release as the backend announces it.
struct ReleaseInfo {
    QString version;
    QString releaseNotes;
    std::optional<QString> windowsUrl;
    std::optional<QString> androidUrl;
    std::optional<QString> linuxUrl;

    // Throws JsonTypeError when a value is not a string.
    static ReleaseInfo fromJson(const QJsonObject &json);

    friend bool operator==(const ReleaseInfo &, const ReleaseInfo &) = default;
};

} // namespace orvo
