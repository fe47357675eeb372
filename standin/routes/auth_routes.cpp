/*
 * Serves login and account creation over JSON. Both handlers read the body through one check, pass
 * the name and password to context.accounts, save the state file and then answer as not cacheable.
 * Login returns a token and registration does not, so a new client still has to log in.
 */
#include "routes.h"

#include "http_support.h"
#include "server_context.h"

using nlohmann::json;

namespace orvo::standin {

namespace {

std::pair<std::string, std::string> credentials(const httplib::Request &req)
{
    const json body = parseJsonBody(req);
    // The contains tests must come before the lookups, because operator[] on a const json has no
    // defined result for a missing key.
    if (!body.is_object() || !body.contains("username") || !body.contains("password") ||
        !body["username"].is_string() || !body["password"].is_string())
        throw ApiError(400, "username and password must be strings");
    return {body["username"].get<std::string>(), body["password"].get<std::string>()};
}

} // namespace

void registerAuthRoutes(httplib::Server &server, ServerContext &context)
{
    server.Post("/api/auth/login", [&context](const httplib::Request &req, httplib::Response &res) {
        const auto [username, password] = credentials(req);
        const auto token = context.accounts.login(username, password);
        if (!token)
            throw ApiError(401, "Invalid username or password");
        context.stateFile.save();
        sendJson(res, 200, {{"token", *token}, {"username", username}}, kNoStore);
    });

    server.Post(
        "/api/auth/register", [&context](const httplib::Request &req, httplib::Response &res) {
            const auto [username, password] = credentials(req);
            // The result is not looked at, so a refused name has to leave as an exception before
            // the playlist is made.
            context.accounts.registerAccount(username, password);
            // Every account gets its liked-tracks playlist; the client
            // never creates it.
            context.library.ensureLikedPlaylist(username);
            context.stateFile.save();
            sendJson(res, 201, {{"username", username}, {"message", "Account created"}}, kNoStore);
        });
}

} // namespace orvo::standin
