/*
 * Issues authorisation codes and trades them for access tokens. issueCode stores a pending record,
 * redeem consumes it and records when the new token expires, and isValidToken checks that time.
 * Both maps are keyed by the SHA-256 of the secret, so lookups hash their argument first, and one
 * mutex guards them both.
 */
#include "spotify_auth.h"

#include "crypto.h"
#include "http_support.h"

namespace orvo::standin {

namespace {

// Measured on the steady clock, so changes to the system time neither extend nor shorten a
// lifetime.
constexpr auto kCodeLifetime = std::chrono::minutes(10);
constexpr int kTokenSeconds = 3600;

ApiError invalidGrant(const std::string &description)
{
    return ApiError(400,
                    nlohmann::json{{"error", "invalid_grant"}, {"error_description", description}});
}

} // namespace

std::string SpotifyAuth::issueCode(const std::string &clientId, const std::string &redirectUri,
                                   const std::string &scope, const std::string &codeChallenge)
{
    const std::string code = crypto::randomHex(24);
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    // Codes that nobody redeemed are dropped here, on the next issue; redeem still checks the
    // expiry itself.
    std::erase_if(codes_, [&](const auto &entry) { return entry.second.expiresAt < now; });
    codes_[crypto::sha256Hex(code)] = {clientId, redirectUri, scope, codeChallenge,
                                       now + kCodeLifetime};
    return code;
}

SpotifyAuth::Grant SpotifyAuth::redeem(const std::string &code, const std::string &clientId,
                                       const std::string &redirectUri,
                                       const std::optional<std::string> &verifier)
{
    std::lock_guard lock(mutex_);
    auto it = codes_.find(crypto::sha256Hex(code));
    if (it == codes_.end())
        throw invalidGrant("Invalid authorization code");
    // Single use: a failed attempt burns the code as well.
    const PendingCode pending = it->second;
    // pending has to be a copy, because erasing destroys the stored record that the checks below
    // still need.
    codes_.erase(it);
    if (pending.expiresAt < Clock::now())
        throw invalidGrant("Authorization code expired");
    if (pending.clientId != clientId)
        throw invalidGrant("Authorization code was issued to another client");
    if (pending.redirectUri != redirectUri)
        throw invalidGrant("Invalid redirect URI");
    // An empty challenge skips this check, even if a verifier was sent. Otherwise a missing
    // verifier fails like a wrong one, and a present one must hash to the stored challenge (the
    // S256 method).
    if (!pending.challenge.empty() &&
        (!verifier || crypto::sha256Base64Url(*verifier) != pending.challenge))
        throw invalidGrant("code_verifier was incorrect");

    Grant grant{crypto::randomHex(32), pending.scope, kTokenSeconds};
    // Uses the same number of seconds as expiresIn, so the client is told the lifetime that
    // isValidToken applies.
    tokens_[crypto::sha256Hex(grant.accessToken)] =
        Clock::now() + std::chrono::seconds(kTokenSeconds);
    return grant;
}

bool SpotifyAuth::isValidToken(const std::string &token) const
{
    std::lock_guard lock(mutex_);
    auto it = tokens_.find(crypto::sha256Hex(token));
    return it != tokens_.end() && it->second > Clock::now();
}

} // namespace orvo::standin
