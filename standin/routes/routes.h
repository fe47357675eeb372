/*
 * Declares the functions that put the route handlers on one httplib server. Handlers run long
 * after registration and refer to the context passed here, so it has to outlive the server.
 */
#pragma once

#include <httplib.h>

namespace orvo::standin {

// A forward declaration is enough for references; sources that use the members include
// server_context.h.
struct ServerContext;

// Each area adds its handlers to the server.
void registerAuthRoutes(httplib::Server &server, ServerContext &context);
void registerCatalogueRoutes(httplib::Server &server, ServerContext &context);
void registerRelayRoutes(httplib::Server &server, ServerContext &context);
void registerStreamRoutes(httplib::Server &server, ServerContext &context);
void registerListeningRoutes(httplib::Server &server, ServerContext &context);
void registerPlaylistRoutes(httplib::Server &server, ServerContext &context);
void registerLrclibRoutes(httplib::Server &server, ServerContext &context);
void registerSpotifyAccountsRoutes(httplib::Server &server, ServerContext &context);
void registerSpotifyApiRoutes(httplib::Server &server, ServerContext &context);

} // namespace orvo::standin
