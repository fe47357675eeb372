#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace orvo::standin {

// Small generated cover pictures (PNG), one distinct design per item, made on
// first request and kept in memory.
class CoverArt {
public:
    // Address of a picture on the stand-in: origin/covers/<kind>/<id>/<size>.png
    static std::string url(const std::string &origin, const std::string &kind, int id, int size);
    static bool isKnownKind(const std::string &kind);
    static bool isServedSize(int size);

    // The PNG bytes; nothing for an unknown kind or size.
    std::optional<std::string> png(const std::string &kind, int id, int size);

private:
    std::mutex mutex_;
    std::map<std::string, std::string> cache_;
};

} // namespace orvo::standin
