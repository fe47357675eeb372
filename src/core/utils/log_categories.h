#pragma once

#include <QLoggingCategory>

namespace orvo {

// One category per subsystem, all listed here, so that a run can turn one up
// or down by name (QT_LOGGING_RULES="orvo.network.info=false").
Q_DECLARE_LOGGING_CATEGORY(appLog)             // orvo.app: start-up
Q_DECLARE_LOGGING_CATEGORY(tasksLog)           // orvo.tasks: failures nobody awaited
Q_DECLARE_LOGGING_CATEGORY(graphLog)           // orvo.graph
Q_DECLARE_LOGGING_CATEGORY(routerLog)          // orvo.router
Q_DECLARE_LOGGING_CATEGORY(networkLog)         // orvo.network
Q_DECLARE_LOGGING_CATEGORY(databaseLog)        // orvo.database
Q_DECLARE_LOGGING_CATEGORY(platformLog)        // orvo.platform: keychain, media keys
Q_DECLARE_LOGGING_CATEGORY(authLog)            // orvo.auth
Q_DECLARE_LOGGING_CATEGORY(catalogueLog)       // orvo.catalogue: albums, artists, tracks, search
Q_DECLARE_LOGGING_CATEGORY(playbackLog)        // orvo.playback
Q_DECLARE_LOGGING_CATEGORY(playlistsLog)       // orvo.playlists
Q_DECLARE_LOGGING_CATEGORY(importsLog)         // orvo.imports: links and Spotify
Q_DECLARE_LOGGING_CATEGORY(downloadsLog)       // orvo.downloads
Q_DECLARE_LOGGING_CATEGORY(lyricsLog)          // orvo.lyrics
Q_DECLARE_LOGGING_CATEGORY(recommendationsLog) // orvo.recommendations: history too
Q_DECLARE_LOGGING_CATEGORY(settingsLog)        // orvo.settings
Q_DECLARE_LOGGING_CATEGORY(updatesLog)         // orvo.updates

} // namespace orvo
