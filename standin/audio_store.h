#pragma once

#include "catalogue.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace orvo::standin {

// The Ogg Opus file of each track at each quality, encoded on first request
// and kept in a cache folder, so that later starts reuse it.
class AudioStore {
public:
    AudioStore(const Catalogue &catalogue, std::filesystem::path directory);

    // 96, 128 or 192 kbps for "low", "medium", "high"; nothing otherwise.
    static std::optional<int> bitrateForQuality(const std::string &quality);

    // Path of the encoded file, encoding it first when needed. Throws when
    // encoding fails.
    std::filesystem::path fileFor(const CatalogueTrack &track, int kbps);

    const std::filesystem::path &directory() const { return directory_; }

private:
    void encode(const CatalogueTrack &track, int kbps, const std::filesystem::path &target);
    std::shared_ptr<std::mutex> lockFor(const std::string &key);

    const Catalogue &catalogue_;
    std::filesystem::path directory_;
    std::mutex locksMutex_;
    std::map<std::string, std::shared_ptr<std::mutex>> locks_;
};

} // namespace orvo::standin
