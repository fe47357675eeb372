#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <optional>

namespace orvo {

// One playable entry of the play queue. The program's items carry their
// stream address as a string under the extras key "url".
struct MediaItem {
    QString id;
    QString title;
    std::optional<QString> album;
    std::optional<QString> artist;
    std::optional<std::chrono::milliseconds> duration;
    std::optional<QUrl> artUri;
    bool playable = true;
    QVariantMap extras;

    bool operator==(const MediaItem &) const = default;
};

} // namespace orvo
