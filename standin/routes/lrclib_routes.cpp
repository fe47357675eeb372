#include "routes.h"

#include "http_support.h"
#include "server_context.h"

using nlohmann::json;

namespace orvo::standin {

void registerLrclibRoutes(httplib::Server &server, ServerContext &context)
{
    // LRCLIB's search: by track_name (and optionally artist_name), or by a
    // free text q matched against the track name.
    server.Get(
        "/lrclib/api/search", [&context](const httplib::Request &req, httplib::Response &res) {
            const std::string trackName = req.has_param("track_name")
                                              ? req.get_param_value("track_name")
                                              : req.get_param_value("q");
            if (trackName.find_first_not_of(" \t") == std::string::npos)
                throw ApiError(400, json{{"code", 400},
                                         {"name", "ValidationError"},
                                         {"message", "q or track_name is required"}});
            sendJson(res, 200, context.lyrics.search(trackName, req.get_param_value("artist_name")),
                     kCatalogueCache);
        });
}

} // namespace orvo::standin
