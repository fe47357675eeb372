#pragma once

#include "account_store.h"
#include "library_store.h"

#include <mutex>
#include <string>

namespace orvo::standin {

// Keeps accounts, history and playlists in one JSON file: read at start,
// rewritten whole (through a temporary file and a rename) after each change.
// Without a path it does nothing.
class StateFile {
public:
    StateFile(std::string path, AccountStore &accounts, LibraryStore &library);

    // Loads the file when it exists. Throws with a reason when it cannot be
    // read, so that a damaged file is never overwritten by an empty state.
    void load();
    // Writes the current state; a failure is reported on stderr and the
    // server goes on with its state in memory.
    void save();

private:
    std::string path_;
    AccountStore &accounts_;
    LibraryStore &library_;
    std::mutex mutex_;
};

} // namespace orvo::standin
