/*
 * Reads, creates, changes and deletes an account's playlists and the tracks in them. The handlers
 * check and convert the request, then leave the work to context.library, passing the account along
 * with any playlist id from the path. Bodies are converted in full before the library is called,
 * so a rejected item in a batch means that none is added. Handlers that change something call save
 * between the library call and the answer, so success is reported only once save has returned.
 */
#include "routes.h"

#include "http_support.h"
#include "server_context.h"
#include "track_record.h"

using nlohmann::json;

namespace orvo::standin {

namespace {

struct PlaylistFields {
    std::string name;
    // Has no value when the request omits the field or sends null; an empty string stays an empty
    // string.
    std::optional<std::string> description;
    bool isPublic = false;
};

// Serves both creating and updating, so an update has to carry the full set of fields: name is
// required, a missing is_public is passed on as false and a missing description as no value, not
// as a wish to keep the old ones.
PlaylistFields playlistFields(const json &body)
{
    // Has to come first, since value() further down throws a type error of its own on anything but
    // an object.
    if (!body.is_object())
        throw ApiError(400, "A playlist must be a JSON object");
    PlaylistFields fields;
    if (!body.contains("name") || !body["name"].is_string())
        throw ApiError(400, "name must be a string");
    fields.name = body["name"].get<std::string>();
    // A name of blanks alone is refused, but blanks around other text are kept as sent.
    if (fields.name.find_first_not_of(" \t\r\n") == std::string::npos || fields.name.size() > 200)
        throw ApiError(400, "name must hold 1 to 200 characters");
    const json description = body.value("description", json(nullptr));
    if (description.is_string())
        fields.description = description.get<std::string>();
    else if (!description.is_null())
        throw ApiError(400, "description must be a string or null");
    const json isPublic = body.value("is_public", json(false));
    if (!isPublic.is_boolean())
        throw ApiError(400, "is_public must be true or false");
    fields.isPublic = isPublic.get<bool>();
    return fields;
}

// Relies on the route having the id as its first group with 1 to 15 digits: 999999999999999 fits a
// long long, so stoll neither overflows nor meets an empty match.
long long playlistId(const httplib::Request &req)
{
    return std::stoll(req.matches[1]);
}

} // namespace

void registerPlaylistRoutes(httplib::Server &server, ServerContext &context)
{
    // These references name members of context, so the [&] handlers can still use them after this
    // function has returned; a plain local captured that way would dangle. The context has to
    // outlive the server.
    auto &library = context.library;
    auto &state = context.stateFile;

    server.Get("/api/playlists", [&](const httplib::Request &req, httplib::Response &res) {
        sendJson(res, 200, library.playlists(context.requireAccount(req)), kNoStore);
    });

    server.Post("/api/playlists", [&](const httplib::Request &req, httplib::Response &res) {
        const auto account = context.requireAccount(req);
        const auto fields = playlistFields(parseJsonBody(req));
        const json created =
            library.createPlaylist(account, fields.name, fields.description, fields.isPublic);
        state.save();
        sendJson(res, 201, created, kNoStore);
    });

    server.Put(R"(/api/playlists/(\d{1,15}))",
               [&](const httplib::Request &req, httplib::Response &res) {
                   const auto account = context.requireAccount(req);
                   const auto fields = playlistFields(parseJsonBody(req));
                   const json updated = library.updatePlaylist(
                       account, playlistId(req), fields.name, fields.description, fields.isPublic);
                   state.save();
                   sendJson(res, 200, updated, kNoStore);
               });

    server.Delete(R"(/api/playlists/(\d{1,15}))",
                  [&](const httplib::Request &req, httplib::Response &res) {
                      library.deletePlaylist(context.requireAccount(req), playlistId(req));
                      state.save();
                      sendJson(res, 200, {{"deleted", true}, {"id", playlistId(req)}}, kNoStore);
                  });

    server.Get(R"(/api/playlists/(\d{1,15})/tracks)", [&](const httplib::Request &req,
                                                          httplib::Response &res) {
        sendJson(res, 200, library.playlistTracks(context.requireAccount(req), playlistId(req)),
                 kNoStore);
    });

    server.Post(R"(/api/playlists/(\d{1,15})/tracks)",
                [&](const httplib::Request &req, httplib::Response &res) {
                    const auto account = context.requireAccount(req);
                    library.addTracks(account, playlistId(req), {trackRecord(parseJsonBody(req))});
                    state.save();
                    sendJson(res, 201, {{"added", 1}}, kNoStore);
                });

    server.Post(R"(/api/playlists/(\d{1,15})/tracks/batch)",
                [&](const httplib::Request &req, httplib::Response &res) {
                    const auto account = context.requireAccount(req);
                    const json body = parseJsonBody(req);
                    if (!body.is_array())
                        throw ApiError(400, "The body must be a JSON array of tracks");
                    std::vector<json> records;
                    // An empty array passes and is answered with added 0. The count is that of the
                    // records sent, taken without asking the library.
                    for (const auto &item : body)
                        records.push_back(trackRecord(item));
                    library.addTracks(account, playlistId(req), records);
                    state.save();
                    sendJson(res, 201, {{"added", records.size()}}, kNoStore);
                });

    server.Delete(R"(/api/playlists/(\d{1,15})/tracks/([^/]+))", [&](const httplib::Request &req,
                                                                     httplib::Response &res) {
        library.removeTrack(context.requireAccount(req), playlistId(req), req.matches[2]);
        state.save();
        sendJson(res, 200, {{"removed", true}}, kNoStore);
    });

    server.Put(R"(/api/playlists/(\d{1,15})/tracks/reorder)", [&](const httplib::Request &req,
                                                                  httplib::Response &res) {
        const auto account = context.requireAccount(req);
        const json body = parseJsonBody(req);
        if (!body.is_object() || !body.contains("track_ids") || !body["track_ids"].is_array())
            throw ApiError(400, "track_ids must be an array of track ids");
        std::vector<std::string> ids;
        // The ids are passed on in the order given, repeats included; they are not compared with
        // the playlist's contents here.
        for (const auto &id : body["track_ids"]) {
            if (!id.is_string())
                throw ApiError(400, "track_ids must hold strings");
            ids.push_back(id.get<std::string>());
        }
        library.reorderTracks(account, playlistId(req), ids);
        state.save();
        // Reads the list back from the library, so the answer is the order it now holds rather
        // than an echo of the request.
        sendJson(res, 200, library.playlistTracks(account, playlistId(req)), kNoStore);
    });
}

} // namespace orvo::standin
