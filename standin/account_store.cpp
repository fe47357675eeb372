/*
 * Keeps accounts in a map guarded by one mutex, and checks passwords and tokens against stored
 * hashes. Signing in hands out a random token and stores only its hash, which accountForToken
 * later looks for. The password hash is computed outside the lock throughout, so a slow sign-in
 * does not hold up other requests. The whole state can be written to JSON and read back.
 */
#include "account_store.h"

#include "crypto.h"
#include "http_support.h"
#include "text_util.h"

namespace orvo::standin {

namespace {

constexpr int kIterations = 20000;
// On the 21st sign-in the oldest token stops working.
constexpr size_t kTokensPerAccount = 20;

bool validUsername(const std::string &name)
{
    return name.size() >= 3 && name.size() <= 32 &&
           name.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-") ==
               std::string::npos;
}

} // namespace

AccountStore::Account AccountStore::makeAccount(const std::string &password)
{
    Account account;
    account.salt = crypto::randomHex(16);
    // Stored with the account, so changing kIterations leaves existing hashes verifiable.
    account.iterations = kIterations;
    account.hash = crypto::pbkdf2Hex(password, account.salt, account.iterations);
    account.createdAt = text::isoTimeNow();
    return account;
}

void AccountStore::ensureAccount(const std::string &username, const std::string &password)
{
    // Computed before it is known whether the account exists, because hashing under the lock would
    // block everyone else.
    Account fresh = makeAccount(password);
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(username);
    if (it == accounts_.end()) {
        accounts_.emplace(username, std::move(fresh));
        return;
    }
    // These three belong together: login recomputes the hash from the stored salt and iteration
    // count, so replacing only some of them would reject the right password.
    it->second.salt = fresh.salt;
    it->second.hash = fresh.hash;
    it->second.iterations = fresh.iterations;
}

void AccountStore::registerAccount(const std::string &username, const std::string &password)
{
    if (!validUsername(username))
        throw ApiError(400, "Username must be 3 to 32 letters, digits, '.', '_' or '-'");
    if (password.size() < 6 || password.size() > 128)
        throw ApiError(400, "Password must be 6 to 128 characters");
    Account fresh = makeAccount(password);
    std::lock_guard lock(mutex_);
    // Checked under the same lock as the insertion, so two requests for one name can't both
    // succeed.
    if (accounts_.count(username) > 0)
        throw ApiError(409, "Username already taken");
    accounts_.emplace(username, std::move(fresh));
}

std::optional<std::string> AccountStore::login(const std::string &username,
                                               const std::string &password)
{
    Account account;
    {
        std::lock_guard lock(mutex_);
        auto it = accounts_.find(username);
        if (it == accounts_.end())
            return std::nullopt;
        // A copy, since the entry may change once the lock is released.
        account = it->second;
    }
    // Hashing runs outside the lock; it is the slow part on purpose.
    if (!crypto::equalConstantTime(crypto::pbkdf2Hex(password, account.salt, account.iterations),
                                   account.hash))
        return std::nullopt;
    const std::string token = crypto::randomHex(32);
    std::lock_guard lock(mutex_);
    // Looked up again because fromJson may have replaced the whole map during the hashing, which
    // would leave the earlier iterator dangling.
    auto it = accounts_.find(username);
    if (it == accounts_.end())
        return std::nullopt;
    auto &tokens = it->second.tokenHashes;
    tokens.push_back(crypto::sha256Hex(token));
    if (tokens.size() > kTokensPerAccount)
        tokens.erase(tokens.begin());
    // The caller gets the only clear copy; it can't be recovered from the stored hash.
    return token;
}

std::optional<std::string> AccountStore::accountForToken(const std::string &token) const
{
    if (token.empty())
        return std::nullopt;
    // Tokens are stored hashed, so the given one is hashed once and compared with those of each
    // account in turn.
    const std::string hashed = crypto::sha256Hex(token);
    std::lock_guard lock(mutex_);
    for (const auto &[name, account] : accounts_)
        for (const auto &stored : account.tokenHashes)
            if (crypto::equalConstantTime(stored, hashed))
                return name;
    return std::nullopt;
}

std::vector<std::string> AccountStore::accountNames() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto &entry : accounts_)
        names.push_back(entry.first);
    return names;
}

nlohmann::json AccountStore::toJson() const
{
    std::lock_guard lock(mutex_);
    // Starts as an object so that a store without accounts is written as {} and not as null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto &[name, account] : accounts_)
        out[name] = {{"salt", account.salt},
                     {"hash", account.hash},
                     {"iterations", account.iterations},
                     {"created_at", account.createdAt},
                     {"token_hashes", account.tokenHashes}};
    return out;
}

void AccountStore::fromJson(const nlohmann::json &state)
{
    // Filled on the side: a missing salt, hash or iteration count throws from at(), and the
    // accounts in use then stay as they were.
    std::map<std::string, Account> loaded;
    for (const auto &[name, value] : state.items()) {
        Account account;
        account.salt = value.at("salt").get<std::string>();
        account.hash = value.at("hash").get<std::string>();
        account.iterations = value.at("iterations").get<int>();
        // The creation time and the tokens may be absent, and get the current time and an empty
        // list.
        account.createdAt = value.value("created_at", text::isoTimeNow());
        account.tokenHashes = value.value("token_hashes", std::vector<std::string>{});
        loaded.emplace(name, std::move(account));
    }
    std::lock_guard lock(mutex_);
    accounts_ = std::move(loaded);
}

} // namespace orvo::standin
