#pragma once

#include "account_store.h"
#include "audio_store.h"
#include "catalogue.h"
#include "cover_art.h"
#include "library_store.h"
#include "lyrics.h"
#include "options.h"
#include "spotify_auth.h"
#include "spotify_library.h"
#include "state_file.h"

#include <httplib.h>

#include <filesystem>

namespace orvo::standin {

// Everything the routes share. Each part guards its own data, so handlers
// may run on several threads at once.
struct ServerContext {
    ServerContext(Options options, std::filesystem::path audioDirectory);

    // The account of the request's bearer token (or, where allowed, of its
    // "token" query value); throws ApiError 401 otherwise.
    std::string requireAccount(const httplib::Request &req, bool allowQueryToken = false) const;

    Options options;
    Catalogue catalogue;
    CoverArt covers;
    AudioStore audio;
    Lyrics lyrics;
    AccountStore accounts;
    LibraryStore library;
    StateFile stateFile;
    SpotifyAuth spotifyAuth;
    SpotifyLibrary spotify;
};

} // namespace orvo::standin
