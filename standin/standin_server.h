#pragma once

#include "server_context.h"

#include <httplib.h>

namespace orvo::standin {

// The HTTP server: every route, JSON errors for failures and unknown paths,
// bound to the IPv4 loopback address only.
class StandinServer {
public:
    explicit StandinServer(ServerContext &context);

    // Binds 127.0.0.1 on the port (0: any free one); returns the port or -1.
    int bind(int port);
    // Serves until stop() is called.
    bool listen();
    void stop();

private:
    ServerContext &context_;
    httplib::Server server_;
};

} // namespace orvo::standin
