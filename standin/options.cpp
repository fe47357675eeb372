/*
 * Turns command-line words into an Options value, starting from the defaults and overwriting what
 * the flags name. Both "--flag value" and "--flag=value" are accepted. Text flags go through a
 * table of pointers into the result, while the two numeric flags are parsed separately. The first
 * problem ends parsing with a message in error, and checks on required values run after the loop.
 */
#include "options.h"

#include <charconv>
#include <map>

namespace orvo::standin {

namespace {

// The whole text must be a number in range: "80a" stops short of the end, an empty text fails to
// parse, and "70000" is too large. port is written only on success.
bool parsePort(const std::string &text, int &port)
{
    int value = -1;
    const auto *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0 || value > 65535)
        return false;
    port = value;
    return true;
}

} // namespace

std::optional<Options> Options::parse(const std::vector<std::string> &args, std::string &error,
                                      bool &showHelp)
{
    Options options;
    showHelp = false;
    // The pointers refer to the local options object, so the table must not be used beyond this
    // call. A new text flag needs an entry here and a line in usage().
    const std::map<std::string, std::string *> textFlags = {
        {"--data", &options.dataFile},
        {"--cache-dir", &options.cacheDir},
        {"--release-version", &options.releaseVersion},
        {"--installer", &options.installerFile},
        {"--demo-user", &options.demoUser},
        {"--demo-password", &options.demoPassword},
        {"--spotify-client-id", &options.spotifyClientId},
        {"--spotify-client-secret", &options.spotifyClientSecret},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign only, so a value may contain more: "--demo-password=a=b"
        // gives the value a=b.
        if (auto eq = flag.find('='); eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // Help ends parsing at once: later arguments are not looked at and the final checks are
        // skipped. An error in an earlier argument still comes first.
        if (flag == "--help" || flag == "-h") {
            showHelp = true;
            return options;
        }
        // Checked before a value is sought, so a misspelt last flag is reported as unknown and not
        // as lacking a value. It also guarantees that the table lookup below finds its flag.
        const bool known =
            flag == "--port" || flag == "--installer-cut-at" || textFlags.count(flag) > 0;
        if (!known) {
            error = "unknown option " + flag;
            return std::nullopt;
        }
        std::string value;
        // An inline value counts as given even when empty, so "--data=" resets that setting to an
        // empty string.
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Advancing i consumes the next word as the value, whatever it looks like, even if it
            // begins with dashes.
            value = args[++i];
        } else {
            error = "missing value for " + flag;
            return std::nullopt;
        }
        if (flag == "--port") {
            if (!parsePort(value, options.port)) {
                error = "--port needs a number from 0 to 65535";
                return std::nullopt;
            }
        } else if (flag == "--installer-cut-at") {
            const auto *end = value.data() + value.size();
            // Writes straight into options, which does no harm on failure because the object is
            // then discarded. Zero is accepted; the default of -1 cannot be given as a flag value.
            auto [ptr, ec] = std::from_chars(value.data(), end, options.installerCutAt);
            if (ec != std::errc() || ptr != end || options.installerCutAt < 0) {
                error = "--installer-cut-at needs a number of bytes";
                return std::nullopt;
            }
        } else {
            *textFlags.at(flag) = value;
        }
    }
    // Tested after the loop because a flag may be repeated and the last value wins, so only the
    // final result counts.
    if (options.demoUser.empty() || options.demoPassword.empty()) {
        error = "the demo account needs a name and a password";
        return std::nullopt;
    }
    if (options.releaseVersion.empty()) {
        error = "--release-version must not be empty";
        return std::nullopt;
    }
    return options;
}

// The defaults shown here are typed by hand and have to be kept in step with the initial values in
// Options.
std::string Options::usage()
{
    return "Usage: orvo-standin [options]\n"
           "  --port N                   port on 127.0.0.1 (default 8787; 0 picks a free one)\n"
           "  --data FILE                keep accounts, history and playlists in FILE (JSON)\n"
           "  --cache-dir DIR            where generated audio is kept (default: temp dir)\n"
           "  --release-version V        version answered by /api/releases/latest\n"
           "  --installer FILE           serve FILE as that release's Windows installer\n"
           "  --installer-cut-at N       break off installer downloads after N bytes\n"
           "  --demo-user NAME           demo account name (default demo)\n"
           "  --demo-password PASSWORD   demo account password (default orvo-demo)\n"
           "  --spotify-client-id ID     client id accepted by the Spotify stand-in\n"
           "  --spotify-client-secret S  client secret accepted by the Spotify stand-in\n";
}

} // namespace orvo::standin
