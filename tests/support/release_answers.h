#pragma once

#include "support/scripted_http_server.h"

#include <QJsonObject>
#include <QString>

namespace orvo::testing {

// The backend names release `version` as the latest, with its Windows
// installer at "/s.exe" on the same server.
inline void serveLatestRelease(ScriptedHttpServer &server, const QString &version = "9.0.0")
{
    server.route(
        "GET", "/api/releases/latest",
        ScriptedResponse::json(
            200, QJsonObject{{"version", version},
                             {"release_notes", "- Smoother playback"},
                             {"urls", QJsonObject{{"windows", server.baseUrl() + "/s.exe"}}}}));
}

} // namespace orvo::testing
