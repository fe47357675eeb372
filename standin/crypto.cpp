/*
 * Wraps OpenSSL's random, hash, key derivation and base64 calls so that callers handle only
 * strings. Digests, keys and random bytes leave as text, whereas base64Decode returns raw bytes. A
 * failure in randomHex or pbkdf2Hex throws, while text that does not decode gives nullopt.
 */
#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace orvo::standin::crypto {

namespace {

std::string toHex(const unsigned char *data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0f]);
    }
    return out;
}

} // namespace

std::string randomHex(size_t bytes)
{
    // The result is twice as long as the count: 16 bytes give 32 characters. Throwing on failure
    // keeps the zero-filled buffer from passing as a random value.
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
        throw std::runtime_error("no random bytes available");
    return toHex(buffer.data(), buffer.size());
}

std::string sha256Hex(const std::string &data)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(data.data()), data.size(), digest);
    return toHex(digest, sizeof digest);
}

std::string sha256Base64Url(const std::string &data)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(data.data()), data.size(), digest);
    unsigned char encoded[64] = {};
    // 32 bytes encode to 44 characters ending in one "=", plus a closing zero byte, which fits in
    // 64. Stripping the padding leaves 43.
    const int length = EVP_EncodeBlock(encoded, digest, sizeof digest);
    std::string out(reinterpret_cast<char *>(encoded), static_cast<size_t>(length));
    for (auto &c : out) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    while (!out.empty() && out.back() == '=')
        out.pop_back();
    return out;
}

std::string pbkdf2Hex(const std::string &password, const std::string &salt, int iterations)
{
    // 32 bytes, so 64 hex characters. The salt is used as the characters given, so a hex salt is
    // not decoded first. Checking a stored hash needs the same salt and iteration count.
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.data()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof key,
                          key) != 1)
        throw std::runtime_error("password hashing failed");
    return toHex(key, sizeof key);
}

bool equalConstantTime(const std::string &a, const std::string &b)
{
    // CRYPTO_memcmp takes one length for both sides, so sizes must match before it runs.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> base64Decode(const std::string &text)
{
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
    const int length =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char *>(text.data()),
                        static_cast<int>(text.size()));
    if (length < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts the bytes that the padding stands for.
    size_t size = static_cast<size_t>(length);
    // For "QQ==" the decoder reports 3 bytes, and taking off 2 leaves the single byte "A".
    if (text.ends_with("=="))
        size -= 2;
    else if (text.ends_with("="))
        size -= 1;
    return std::string(reinterpret_cast<char *>(out.data()), size);
}

} // namespace orvo::standin::crypto
