#pragma once

#include <QString>

namespace orvo {

// Deployment settings that stay outside the code. Each key is looked up in
// the environment (ORVO_<KEY>), then in orvo.ini beside the executable
// (section [orvo], key <key> in lower case), then in the compiled-in default.
class AppConfig {
public:
    static QString apiOrigin();              // ORVO_API_ORIGIN
    static QString webOrigin();              // ORVO_WEB_ORIGIN
    static QString lrclibOrigin();           // ORVO_LRCLIB_ORIGIN
    static QString spotifyAccountsOrigin();  // ORVO_SPOTIFY_ACCOUNTS_ORIGIN
    static QString spotifyApiOrigin();       // ORVO_SPOTIFY_API_ORIGIN
    static QString spotifyClientId();        // ORVO_SPOTIFY_CLIENT_ID
    static QString spotifyClientSecret();    // ORVO_SPOTIFY_CLIENT_SECRET
    static QString crashEndpoint();          // ORVO_CRASH_ENDPOINT

    // One setting by its name without the ORVO_ prefix, e.g. "API_ORIGIN".
    static QString value(const QString &key, const QString &fallback = {});
};

} // namespace orvo
