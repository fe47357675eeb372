#pragma once

#include <optional>
#include <string>

namespace orvo::standin::crypto {

// Random bytes from the system generator, as lowercase hex.
std::string randomHex(size_t bytes);
std::string sha256Hex(const std::string &data);
// SHA-256 as unpadded base64url, the form of a PKCE S256 challenge.
std::string sha256Base64Url(const std::string &data);
// PBKDF2-HMAC-SHA256, for stored password hashes.
std::string pbkdf2Hex(const std::string &password, const std::string &salt, int iterations);
// Compares in constant time so that hash checks leak no timing.
bool equalConstantTime(const std::string &a, const std::string &b);
std::optional<std::string> base64Decode(const std::string &text);

} // namespace orvo::standin::crypto
