/*
 * Imitates the Qobuz and Deezer catalogue APIs, answering from the local catalogue in the JSON
 * shape of the one asked. Each handler requires an account, looks an object up by id and turns a
 * null result into that source's own not-found error. The shape functions then build the body,
 * using the origin of the request. The handlers only read the catalogue, and their successful
 * answers carry the catalogue cache header.
 */
#include "routes.h"

#include "deezer_shapes.h"
#include "http_support.h"
#include "qobuz_shapes.h"
#include "server_context.h"

using nlohmann::json;

namespace orvo::standin {

namespace {

// Relay failures keep the error shape of the source they stand for.
std::string qobuzParam(const httplib::Request &req, const std::string &name)
{
    // A missing parameter and an empty one get the same answer, so the Qobuz lookups do not
    // receive an empty id.
    if (!req.has_param(name) || req.get_param_value(name).empty())
        throw ApiError(400, qobuz::error(400, name + ": This value should not be blank."));
    return req.get_param_value(name);
}

ApiError qobuzNotFound()
{
    return ApiError(404, qobuz::error(404, "No result matching given argument"));
}

ApiError deezerNotFound()
{
    // The two numbers are separate: 404 is the HTTP status, 800 the code given to the Deezer error
    // body.
    return ApiError(404, deezer::error(800, "DataException", "no data"));
}

int qobuzAlbumLimit(const httplib::Request &req)
{
    try {
        // intParam knows nothing of Qobuz, so its ApiError is caught and replaced by one with a
        // Qobuz body.
        return intParam(req, "limit", 25, 1, 500);
    } catch (const ApiError &) {
        throw ApiError(400, qobuz::error(400, "limit: This value is not valid."));
    }
}

} // namespace

void registerRelayRoutes(httplib::Server &server, ServerContext &context)
{
    server.Get(
        "/api/qobuz/album/get", [&context](const httplib::Request &req, httplib::Response &res) {
            context.requireAccount(req);
            const auto *album = context.catalogue.albumById(qobuzParam(req, "album_id"));
            if (!album)
                throw qobuzNotFound();
            sendJson(res, 200, qobuz::album(context.catalogue, *album, requestOrigin(req), true),
                     kCatalogueCache);
        });

    server.Get("/api/qobuz/artist/get", [&context](const httplib::Request &req,
                                                   httplib::Response &res) {
        context.requireAccount(req);
        const auto *artist = context.catalogue.artistById(qobuzParam(req, "artist_id"));
        if (!artist)
            throw qobuzNotFound();
        // A substring test, so a longer value such as "albums,other" asks for the albums as well.
        const bool withAlbums = req.get_param_value("extra").find("albums") != std::string::npos;
        // Limit and offset are checked even if no albums were asked for, so a limit of 501 is
        // refused either way.
        const int limit = qobuzAlbumLimit(req);
        int offset = 0;
        try {
            offset = intParam(req, "offset", 0, 0, 100000);
        } catch (const ApiError &) {
            throw ApiError(400, qobuz::error(400, "offset: This value is not valid."));
        }
        sendJson(res, 200,
                 qobuz::artist(context.catalogue, *artist, requestOrigin(req), withAlbums, limit,
                               offset),
                 kCatalogueCache);
    });

    server.Get(
        "/api/qobuz/track/get", [&context](const httplib::Request &req, httplib::Response &res) {
            context.requireAccount(req);
            const auto *track = context.catalogue.trackById(qobuzParam(req, "track_id"));
            if (!track)
                throw qobuzNotFound();
            sendJson(res, 200, qobuz::track(context.catalogue, *track, requestOrigin(req), true),
                     kCatalogueCache);
        });

    server.Get("/api/qobuz/playlist/get", [&context](const httplib::Request &req,
                                                     httplib::Response &res) {
        context.requireAccount(req);
        // Playlists are looked up by source and id together; the Deezer route passes its own
        // source name.
        const auto *playlist =
            context.catalogue.playlistById("qobuz", qobuzParam(req, "playlist_id"));
        if (!playlist)
            throw qobuzNotFound();
        const bool withTracks = req.get_param_value("extra").find("tracks") != std::string::npos;
        sendJson(res, 200,
                 qobuz::playlist(context.catalogue, *playlist, requestOrigin(req), withTracks),
                 kCatalogueCache);
    });

    // The id may be empty here, since the pattern accepts zero characters. It goes to the lookup
    // like any other id.
    server.Get(R"(/api/deezer/api/(album|artist|playlist|track)/([^/]*))",
               [&context](const httplib::Request &req, httplib::Response &res) {
                   context.requireAccount(req);
                   const std::string kind = req.matches[1];
                   const std::string id = req.matches[2];
                   const std::string origin = requestOrigin(req);
                   const auto &catalogue = context.catalogue;
                   json body;
                   if (kind == "album") {
                       const auto *album = catalogue.albumById(id);
                       // The flag makes one album id known to one source and not to the other: the
                       // Qobuz album route does not test it and still returns the album.
                       if (!album || album->unknownToDeezerRelay)
                           throw deezerNotFound();
                       body = deezer::album(catalogue, *album, origin, true);
                   } else if (kind == "artist") {
                       // Artists have an id of their own for Deezer, while albums and tracks are
                       // found with the same lookups as in the Qobuz routes and so share their
                       // ids.
                       const auto *artist = catalogue.artistByDeezerId(id);
                       if (!artist)
                           throw deezerNotFound();
                       body = deezer::artist(*artist, origin);
                   } else if (kind == "track") {
                       const auto *track = catalogue.trackById(id);
                       if (!track)
                           throw deezerNotFound();
                       body = deezer::track(catalogue, *track, origin);
                   } else {
                       // This can only be a playlist, because the pattern admits four kinds and
                       // three are handled above. A kind added to the pattern alone would end up
                       // here.
                       const auto *playlist = catalogue.playlistById("deezer", id);
                       if (!playlist)
                           throw deezerNotFound();
                       body = deezer::playlist(catalogue, *playlist, origin);
                   }
                   sendJson(res, 200, body, kCatalogueCache);
               });
}

} // namespace orvo::standin
