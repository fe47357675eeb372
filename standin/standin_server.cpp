/*
 * Sets up the HTTP server and runs it on the loopback address. The constructor installs the body
 * limit, the two handlers that turn failures into JSON, and the route groups, all before a port is
 * bound. bind() must succeed before listen(), which serves on the socket bound there. listen()
 * blocks its thread, so stop() has to come from another one.
 */
#include "standin_server.h"

#include "http_support.h"
#include "routes/routes.h"

#include <iostream>

namespace orvo::standin {

namespace {

constexpr size_t kMaxBodyBytes = 8 * 1024 * 1024;

} // namespace

StandinServer::StandinServer(ServerContext &context) : context_(context)
{
    server_.set_payload_max_length(kMaxBodyBytes);
    server_.set_exception_handler(
        [](const httplib::Request &req, httplib::Response &res, std::exception_ptr failure) {
            // Rethrowing is how the type behind the exception_ptr is recovered. An ApiError keeps
            // its own status and body; for other exceptions the details go to stderr and the
            // client sees only a general message.
            try {
                std::rethrow_exception(failure);
            } catch (const ApiError &error) {
                sendJson(res, error.status(), error.body(), kNoStore);
            } catch (const std::exception &error) {
                std::cerr << "orvo-standin: " << req.method << " " << req.path << ": "
                          << error.what() << std::endl;
                sendJson(res, 500, {{"error", "Internal error"}}, kNoStore);
            }
        });
    // Unknown paths and failures the HTTP layer answers itself (bad ranges,
    // oversized bodies) also get a JSON body.
    server_.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        // The HTTP layer also calls this for error responses that already have a body, such as
        // those of the exception handler; these must be kept.
        if (!res.body.empty())
            return;
        const std::string message =
            res.status == 404 ? "Not found" : "Request failed (" + std::to_string(res.status) + ")";
        res.set_header("Cache-Control", kNoStore);
        res.set_content(nlohmann::json{{"error", message}}.dump(), "application/json");
    });

    // Route handlers capture the context by reference, so it must outlive this server.
    registerAuthRoutes(server_, context_);
    registerCatalogueRoutes(server_, context_);
    registerRelayRoutes(server_, context_);
    registerStreamRoutes(server_, context_);
    registerListeningRoutes(server_, context_);
    registerPlaylistRoutes(server_, context_);
    registerLrclibRoutes(server_, context_);
    registerSpotifyAccountsRoutes(server_, context_);
    registerSpotifyApiRoutes(server_, context_);
}

int StandinServer::bind(int port)
{
    // The system picks the port here, so the return value is the only way to learn it.
    if (port == 0)
        return server_.bind_to_any_port("127.0.0.1");
    return server_.bind_to_port("127.0.0.1", port) ? port : -1;
}

bool StandinServer::listen()
{
    return server_.listen_after_bind();
}

void StandinServer::stop()
{
    server_.stop();
}

} // namespace orvo::standin
