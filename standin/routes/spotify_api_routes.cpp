/*
 * Answers GET requests under "/spotify-api/v1" for the demo account's profile, its playlists and
 * their entries. A handler checks the bearer token against the shared SpotifyAuth, reads any
 * paging values, asks SpotifyLibrary for JSON and sends it with the no-store cache value. Failures
 * leave as a thrown ApiError, which the exception handler in StandinServer turns into the
 * response.
 */
#include "routes.h"

#include "http_support.h"
#include "server_context.h"

using nlohmann::json;

namespace orvo::standin {

namespace {

// The status goes out twice, as the HTTP status and inside the nested "error" object that Web API
// clients read.
ApiError webApiError(int status, const std::string &message)
{
    return ApiError(status, json{{"error", {{"status", status}, {"message", message}}}});
}

void requireSpotifyToken(const ServerContext &context, const httplib::Request &req)
{
    const auto token = bearerToken(req);
    if (!token)
        throw webApiError(401, "No token provided");
    if (!context.spotifyAuth.isValidToken(*token))
        throw webApiError(401, "Invalid access token");
}

// Takes 0 as the lowest "offset" but 1 as the lowest value of other names. An ApiError from
// intParam is thrown again with its text, so that the client gets the nested error shape.
int pagingParam(const httplib::Request &req, const std::string &name, int fallback, int max)
{
    try {
        return intParam(req, name, fallback, name == "offset" ? 0 : 1, max);
    } catch (const ApiError &error) {
        throw webApiError(400, error.what());
    }
}

// The suffix must stay equal to kApiPrefix in spotify_library.cpp, where siteOrigin cuts it off
// again.
std::string apiOrigin(const httplib::Request &req)
{
    return requestOrigin(req) + "/spotify-api";
}

} // namespace

void registerSpotifyApiRoutes(httplib::Server &server, ServerContext &context)
{
    server.Get("/spotify-api/v1/me",
               [&context](const httplib::Request &req, httplib::Response &res) {
                   requireSpotifyToken(context, req);
                   sendJson(res, 200, context.spotify.me(), kNoStore);
               });

    server.Get("/spotify-api/v1/me/playlists", [&context](const httplib::Request &req,
                                                          httplib::Response &res) {
        // Checked before paging, so a request with both a bad token and a bad limit gets 401, not
        // 400.
        requireSpotifyToken(context, req);
        const int limit = pagingParam(req, "limit", 20, 50);
        const int offset = pagingParam(req, "offset", 0, 100000);
        sendJson(res, 200, context.spotify.myPlaylists(apiOrigin(req), offset, limit), kNoStore);
    });

    server.Get(R"(/spotify-api/v1/playlists/([^/]+))",
               [&context](const httplib::Request &req, httplib::Response &res) {
                   requireSpotifyToken(context, req);
                   // Without a "fields" parameter the value is an empty string, which selects the
                   // whole object.
                   const auto playlist = context.spotify.playlist(apiOrigin(req), req.matches[1],
                                                                  req.get_param_value("fields"));
                   if (!playlist)
                       throw webApiError(404, "Resource not found");
                   sendJson(res, 200, *playlist, kNoStore);
               });

    // "/tracks" is the older name of the same list.
    server.Get(R"(/spotify-api/v1/playlists/([^/]+)/(items|tracks))",
               [&context](const httplib::Request &req, httplib::Response &res) {
                   requireSpotifyToken(context, req);
                   const int limit = pagingParam(req, "limit", 100, 100);
                   const int offset = pagingParam(req, "offset", 0, 100000);
                   const auto page =
                       context.spotify.playlistItems(apiOrigin(req), req.matches[1], offset, limit);
                   if (!page)
                       throw webApiError(404, "Resource not found");
                   sendJson(res, 200, *page, kNoStore);
               });
}

} // namespace orvo::standin
