/*
 * Stores accounts and library as two keys of one JSON object. load() hands each part to its store,
 * and save() collects both and replaces the file. The mutex covers save() alone, so load() belongs
 * before anything that can save.
 */
#include "state_file.h"

#include "crypto.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace orvo::standin {

StateFile::StateFile(std::string path, AccountStore &accounts, LibraryStore &library)
    : path_(std::move(path)), accounts_(accounts), library_(library)
{
}

void StateFile::load()
{
    if (path_.empty() || !std::filesystem::exists(path_))
        return;
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path_);
    std::stringstream text;
    text << in.rdbuf();
    // Broken JSON, a missing key and a part its store rejects with an exception end in the same
    // error, which names the file. Accounts are loaded first and may already be filled when the
    // library fails.
    try {
        const auto state = nlohmann::json::parse(text.str());
        accounts_.fromJson(state.at("accounts"));
        library_.fromJson(state.at("library"));
    } catch (const std::exception &error) {
        throw std::runtime_error(path_ + " is not a state file of this server: " + error.what());
    }
}

void StateFile::save()
{
    if (path_.empty())
        return;
    std::lock_guard lock(mutex_);
    // The snapshot is taken under the file lock, so the last write always
    // holds the latest state.
    const nlohmann::json state = {{"accounts", accounts_.toJson()}, {"library", library_.toJson()}};
    // Lies next to the target, so the rename stays within one file system and readers see either
    // the old file or the new one.
    const std::string partial = path_ + "." + crypto::randomHex(6) + ".tmp";
    try {
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            ::chmod(partial.c_str(), S_IRUSR | S_IWUSR);
            out << state.dump(2);
            // Pushes out buffered data, so that a write error shows in the check below, before the
            // old file is replaced.
            out.flush();
            if (!out)
                throw std::runtime_error("write failed");
        }
        std::filesystem::rename(partial, path_);
    } catch (const std::exception &error) {
        std::error_code ignored;
        // The error_code form does not throw for file system errors, so a failed clean-up cannot
        // hide the original error.
        std::filesystem::remove(partial, ignored);
        std::cerr << "orvo-standin: cannot save " << path_ << ": " << error.what() << std::endl;
    }
}

} // namespace orvo::standin
