/*
 * Defines the logging categories the rest of the program writes to. Each macro creates a function
 * that returns its category object, so code passes the identifier to Qt's logging macros.
 */
#include "core/utils/log_categories.h"

namespace orvo {

// Filter rules match the quoted string, not the identifier, so "orvo.*" reaches every category
// here.
Q_LOGGING_CATEGORY(appLog, "orvo.app")
Q_LOGGING_CATEGORY(tasksLog, "orvo.tasks")
Q_LOGGING_CATEGORY(graphLog, "orvo.graph")
Q_LOGGING_CATEGORY(routerLog, "orvo.router")
Q_LOGGING_CATEGORY(networkLog, "orvo.network")
Q_LOGGING_CATEGORY(databaseLog, "orvo.database")
Q_LOGGING_CATEGORY(platformLog, "orvo.platform")
Q_LOGGING_CATEGORY(authLog, "orvo.auth")
Q_LOGGING_CATEGORY(catalogueLog, "orvo.catalogue")
Q_LOGGING_CATEGORY(playbackLog, "orvo.playback")
Q_LOGGING_CATEGORY(playlistsLog, "orvo.playlists")
Q_LOGGING_CATEGORY(importsLog, "orvo.imports")
Q_LOGGING_CATEGORY(downloadsLog, "orvo.downloads")
Q_LOGGING_CATEGORY(lyricsLog, "orvo.lyrics")
Q_LOGGING_CATEGORY(recommendationsLog, "orvo.recommendations")
Q_LOGGING_CATEGORY(settingsLog, "orvo.settings")
Q_LOGGING_CATEGORY(updatesLog, "orvo.updates")

} // namespace orvo
