#pragma once

#include <QByteArray>
#include <QString>

namespace orvo {

// What the head of one request to the Spotify loopback listener asks.
struct RedirectRequest {
    // The status a request that is no redirect at all is refused with: 400
    // for a malformed request line, 404 for another path, 405 for a method
    // other than GET; 0 for a GET of the callback path.
    int refusal = 0;
    // The decoded query parameters of the callback.
    QString state;
    QString code;
};

// Reads the request line of a request head (the text before the blank line).
RedirectRequest parseRedirectRequest(const QByteArray &requestHead);

} // namespace orvo
