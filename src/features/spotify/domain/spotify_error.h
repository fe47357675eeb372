#pragma once

#include <QString>

#include <stdexcept>

namespace orvo {

// A failure of the Spotify connection or of a Spotify read, carrying the
// message a screen shows (after "Exception: ").
class SpotifyError : public std::runtime_error {
public:
    explicit SpotifyError(const QString &message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace orvo
