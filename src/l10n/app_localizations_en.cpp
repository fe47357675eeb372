/*
 * Supplies the English texts, looked up by position in one table, and the English wording for a
 * number of tracks. The table and the key list in AppLocalizations are tied together only by their
 * order, so a key added, removed or moved there needs the same change here and in the French
 * table.
 */
#include "l10n/app_localizations_en.h"

#include <array>

namespace orvo {

namespace {
// In the order of AppLocalizations::Key.
const std::array<QString, AppLocalizations::keyCount> &englishTexts()
{
    // Built on the first call and kept for the rest of the run. The array's size comes from
    // keyCount: one text too many does not compile, but one too few does, leaving an empty string
    // at the end and every text after the gap under the wrong key. For example, goodMorning is 0
    // and settingsTitle is 6, so "Settings" must stay the seventh entry.
    static const std::array<QString, AppLocalizations::keyCount> table = {
        QStringLiteral("Good Morning"),
        QStringLiteral("Good Afternoon"),
        QStringLiteral("Good Evening"),
        QStringLiteral("Your Playlists"),
        QStringLiteral("Recommended for You"),
        QStringLiteral("Recently Played"),
        QStringLiteral("Settings"),
        QStringLiteral("Language"),
        QStringLiteral("System Default"),
        QStringLiteral("English"),
        QStringLiteral("French"),
        QStringLiteral("Streaming & Download Quality"),
        QStringLiteral("Opus 96 kbps (Low)"),
        QStringLiteral("Lowest data usage, decent quality"),
        QStringLiteral("Opus 128 kbps (Medium)"),
        QStringLiteral("Transparent quality, highly efficient"),
        QStringLiteral("Opus 192 kbps (High)"),
        QStringLiteral("Audiophile quality, near lossless"),
        QStringLiteral("Info & Troubleshooting"),
        QStringLiteral("Sign Out"),
        QStringLiteral("No results found"),
        QStringLiteral("Now Playing"),
        QStringLiteral("Play Next"),
        QStringLiteral("Add to Playlist"),
        QStringLiteral("View Artist"),
        QStringLiteral("View Album"),
        QStringLiteral("Create Playlist"),
        QStringLiteral("Save"),
        QStringLiteral("Something went wrong"),
        QStringLiteral("Liked Tracks"),
        QStringLiteral("Public"),
        QStringLiteral("Private"),
        QStringLiteral("Play All"),
        QStringLiteral("Shuffle All"),
        QStringLiteral("This playlist is empty"),
        QStringLiteral("Discover"),
        QStringLiteral("Delete Playlist"),
        QStringLiteral("Are you sure you want to delete this playlist?"),
        QStringLiteral("Cancel"),
        QStringLiteral("Delete"),
        QStringLiteral("Edit Playlist"),
        QStringLiteral("Playlist Name"),
        QStringLiteral("Search tracks, albums, artists..."),
        QStringLiteral("All"),
        QStringLiteral("Tracks"),
        QStringLiteral("Artists"),
        QStringLiteral("Albums"),
        QStringLiteral("Playlists"),
        QStringLiteral("Unknown Artist"),
        QStringLiteral("Back"),
        QStringLiteral("More options"),
        QStringLiteral("More options for %1"),
        QStringLiteral("Play"),
        QStringLiteral("Pause"),
        QStringLiteral("Next track"),
        QStringLiteral("Previous track"),
        QStringLiteral("Shuffle"),
        QStringLiteral("Repeat"),
        QStringLiteral("Repeat one"),
        QStringLiteral("Like"),
        QStringLiteral("Lyrics"),
        QStringLiteral("Queue"),
        QStringLiteral("Share"),
        QStringLiteral("Remove from queue"),
        QStringLiteral("Add to queue"),
        QStringLiteral("Mute"),
        QStringLiteral("Volume"),
        QStringLiteral("Position in track"),
        QStringLiteral("%1 of %2"),
        QStringLiteral("Close now playing"),
        QStringLiteral("Now playing: %1, %2"),
        QStringLiteral("playing"),
        QStringLiteral("downloaded"),
        QStringLiteral("Clear search"),
        QStringLiteral("Refresh"),
        QStringLiteral("Search filter"),
        QStringLiteral("Search results"),
        QStringLiteral("Alt+Up or Alt+Down moves it, Delete removes it"),
        QStringLiteral("Downloading, %1%"),
        QStringLiteral("Scroll bar"),
        QStringLiteral("Home"),
        QStringLiteral("Search"),
        QStringLiteral("Library"),
        QStringLiteral("Track change notifications"),
        QStringLiteral("Show the new track on the desktop while Orvo is in the background"),
        QStringLiteral("Sound"),
        QStringLiteral("Loudness normalisation"),
        QStringLiteral("Off"),
        QStringLiteral("Per track"),
        QStringLiteral("Per album"),
        QStringLiteral("Preamp"),
        QStringLiteral("Equaliser"),
        QStringLiteral("Flat"),
        QStringLiteral("Bass boost"),
        QStringLiteral("Treble boost"),
        QStringLiteral("Vocal"),
        QStringLiteral("Loudness"),
        QStringLiteral("Custom"),
    };
    // Returning a reference is sound because the table is static and outlives the call.
    return table;
}
} // namespace

// Returns the text as written, with its placeholders unfilled: moreOptionsFor gives "More options
// for %1", and the caller puts in the name with arg(). In downloadingProgress the last percent
// sign is literal, so 40 gives "Downloading, 40%".
QString AppLocalizationsEn::text(Key key) const
{
    // The enumerators count up from 0 without gaps, so the key's value is the table index; at()
    // throws std::out_of_range for a value cast from outside the enum.
    return englishTexts().at(std::size_t(key));
}

QString AppLocalizationsEn::trackCountLabel(int count) const
{
    // Zero has its own wording and no digit.
    if (count == 0)
        return QStringLiteral("No tracks");
    if (count == 1)
        return QStringLiteral("1 track");
    // Any other count takes the plural: 2 gives "2 tracks". %1 adds no thousands separators, so
    // 1200 gives "1200 tracks".
    return QStringLiteral("%1 tracks").arg(count);
}

} // namespace orvo
