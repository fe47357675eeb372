#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvo::standin {

// Accounts and their sign-in tokens. Passwords are kept as salted PBKDF2
// hashes and tokens as SHA-256 hashes, so the state file holds no secret in
// the clear.
class AccountStore {
public:
    // Creates the account, or resets its password when it exists.
    void ensureAccount(const std::string &username, const std::string &password);
    // Throws ApiError 400 for an invalid name or password and 409 when taken.
    void registerAccount(const std::string &username, const std::string &password);
    // A new bearer token, or nothing for wrong credentials.
    std::optional<std::string> login(const std::string &username, const std::string &password);
    std::optional<std::string> accountForToken(const std::string &token) const;
    std::vector<std::string> accountNames() const;

    nlohmann::json toJson() const;
    void fromJson(const nlohmann::json &state);

private:
    struct Account {
        std::string salt;
        std::string hash;
        int iterations = 0;
        std::string createdAt;
        std::vector<std::string> tokenHashes; // newest last
    };

    static Account makeAccount(const std::string &password);

    mutable std::mutex mutex_;
    std::map<std::string, Account> accounts_;
};

} // namespace orvo::standin
