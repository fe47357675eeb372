#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvo::standin {

// Command-line settings of the stand-in. Every secret here is a demo value
// that exists only so that a local client can sign in; each can be replaced
// by a flag.
struct Options {
    int port = 8787;
    std::string dataFile; // empty: state lives in memory only
    std::string cacheDir; // empty: a folder under the system temp directory
    std::string releaseVersion = ORVO_STANDIN_DEFAULT_VERSION;
    // A file served as the Windows installer of the release (empty: a
    // placeholder), and where its transfer breaks off (-1: never).
    std::string installerFile;
    long long installerCutAt = -1;
    std::string demoUser = "demo";
    std::string demoPassword = "orvo-demo";
    std::string spotifyClientId = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    std::string spotifyClientSecret = "a1b2c3d4e5f60718293a4b5c6d7e8f90";

    // Parses argv; on a bad flag returns nothing and fills error. Sets
    // showHelp for --help.
    static std::optional<Options> parse(const std::vector<std::string> &args, std::string &error,
                                        bool &showHelp);
    static std::string usage();
};

} // namespace orvo::standin
