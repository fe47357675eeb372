#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace orvo::standin {

// Authorisation codes and access tokens of the Spotify stand-in, in memory.
// A code is single-use, tied to its client and redirect address, and to a
// PKCE challenge when the authorisation carried one.
class SpotifyAuth {
public:
    struct Grant {
        std::string accessToken;
        std::string scope;
        int expiresIn = 0;
    };

    std::string issueCode(const std::string &clientId, const std::string &redirectUri,
                          const std::string &scope, const std::string &codeChallenge);
    // Throws ApiError 400 with an OAuth error body when the code is unknown,
    // used, expired, or does not match the redirect address, client or
    // verifier.
    Grant redeem(const std::string &code, const std::string &clientId,
                 const std::string &redirectUri, const std::optional<std::string> &verifier);
    bool isValidToken(const std::string &token) const;

private:
    using Clock = std::chrono::steady_clock;
    struct PendingCode {
        std::string clientId;
        std::string redirectUri;
        std::string scope;
        std::string challenge;
        Clock::time_point expiresAt;
    };

    mutable std::mutex mutex_;
    std::map<std::string, PendingCode> codes_;        // by code hash
    std::map<std::string, Clock::time_point> tokens_; // by token hash
};

} // namespace orvo::standin
