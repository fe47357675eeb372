/*
 * Checks that the origin of three public services comes from an environment variable when one is
 * set and from a built-in address otherwise. A table pairs each variable with its reader and
 * default, and EnvGuard holds the variable in the wanted state for one scope, then restores it so
 * that no row affects the next.
 */
#include "core/utils/app_config.h"

#include <gtest/gtest.h>

#include <functional>

using orvo::AppConfig;

namespace {

// Sets or clears one environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char *name, const char *value)
        : name_(name), previous_(qgetenv(name)), hadOne_(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvGuard()
    {
        if (hadOne_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard.
    const char *name_;
    QByteArray previous_;
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so previous_
    // alone could not tell which to restore.
    bool hadOne_;
};

} // namespace

TEST(AppConfig, PublicServicesDefaultToTheirRealOriginsAndTheEnvironmentWins)
{
    const struct {
        const char *variable;
        std::function<QString()> read;
        const char *releaseDefault;
    } cases[] = {
        {"ORVO_LRCLIB_ORIGIN", AppConfig::lrclibOrigin, "https://lrclib.net"},
        {"ORVO_SPOTIFY_ACCOUNTS_ORIGIN", AppConfig::spotifyAccountsOrigin,
         "https://accounts.spotify.com"},
        {"ORVO_SPOTIFY_API_ORIGIN", AppConfig::spotifyApiOrigin, "https://api.spotify.com"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variable);
        {
            const EnvGuard unset(c.variable, nullptr);
            EXPECT_EQ(c.read(), c.releaseDefault);
        }
        const EnvGuard standIn(c.variable, "http://127.0.0.1:8787/x");
        EXPECT_EQ(c.read(), "http://127.0.0.1:8787/x");
    }
}
