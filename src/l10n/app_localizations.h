#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace orvo {

// Every text that follows the language setting, by key.
// clang-format off
#define ORVO_L10N_KEYS(X) \
    X(goodMorning) \
    X(goodAfternoon) \
    X(goodEvening) \
    X(yourPlaylists) \
    X(recommendedForYou) \
    X(recentlyPlayed) \
    X(settingsTitle) \
    X(languageLabel) \
    X(systemDefault) \
    X(english) \
    X(french) \
    X(streamingQuality) \
    X(qualityLow) \
    X(qualityLowDescription) \
    X(qualityMedium) \
    X(qualityMediumDescription) \
    X(qualityHigh) \
    X(qualityHighDescription) \
    X(infoTroubleshooting) \
    X(signOut) \
    X(noResultsFound) \
    X(nowPlaying) \
    X(playNext) \
    X(addToPlaylist) \
    X(viewArtist) \
    X(viewAlbum) \
    X(createPlaylistTitle) \
    X(saveLabel) \
    X(somethingWentWrong) \
    X(likedTracks) \
    X(publicLabel) \
    X(privateLabel) \
    X(playAll) \
    X(shuffleAll) \
    X(playlistEmpty) \
    X(discover) \
    X(deletePlaylistTitle) \
    X(deletePlaylistConfirm) \
    X(cancelLabel) \
    X(deleteLabel) \
    X(editPlaylist) \
    X(playlistName) \
    X(searchHint) \
    X(allFilter) \
    X(tracksLabel) \
    X(artistsLabel) \
    X(albumsLabel) \
    X(playlistsLabel) \
    X(unknownArtist) \
    X(backLabel) \
    X(moreOptions) \
    X(moreOptionsFor) \
    X(playLabel) \
    X(pauseLabel) \
    X(nextTrack) \
    X(previousTrack) \
    X(shuffleLabel) \
    X(repeatLabel) \
    X(repeatOneLabel) \
    X(likeLabel) \
    X(lyricsLabel) \
    X(queueLabel) \
    X(shareLabel) \
    X(removeFromQueue) \
    X(addToQueue) \
    X(muteLabel) \
    X(volumeLabel) \
    X(seekLabel) \
    X(positionOf) \
    X(closeNowPlaying) \
    X(openNowPlaying) \
    X(playingState) \
    X(downloadedState) \
    X(clearSearch) \
    X(refreshLabel) \
    X(searchFilter) \
    X(searchResults) \
    X(reorderHint) \
    X(downloadingProgress) \
    X(scrollBar) \
    X(homeTab) \
    X(searchTab) \
    X(libraryTab) \
    X(trackChangeNotice) \
    X(trackChangeNoticeDescription) \
    X(soundTitle) \
    X(loudnessNormalisation) \
    X(normalisationOff) \
    X(normalisationTrack) \
    X(normalisationAlbum) \
    X(preampLabel) \
    X(equaliserLabel) \
    X(presetFlat) \
    X(presetBassBoost) \
    X(presetTrebleBoost) \
    X(presetVocal) \
    X(presetLoudness) \
    X(presetCustom)
// clang-format on

// The texts of one language. Obtain a set with lookupAppLocalizations.
class AppLocalizations {
public:
#define ORVO_L10N_ENUM(key) key,
    enum class Key { ORVO_L10N_KEYS(ORVO_L10N_ENUM) };
#undef ORVO_L10N_ENUM
    static constexpr int keyCount = int(Key::presetCustom) + 1;

    // The stored name of the liked-tracks playlist, shown as likedTracks.
    static inline const QString likedTracksPlaylistName = QStringLiteral("Titres likés");

    explicit AppLocalizations(QString localeName) : localeName_(std::move(localeName)) {}
    virtual ~AppLocalizations() = default;

    // "en" or "fr".
    const QString &localeName() const
    {
        return localeName_;
    }

    virtual QString text(Key key) const = 0;
    // "No tracks", "1 track", "<n> tracks" (and their French forms).
    virtual QString trackCountLabel(int count) const = 0;

    // A playlist's name as shown: the liked-tracks playlist takes the text of
    // the active language.
    QString playlistDisplayName(const QString &storedName) const;

#define ORVO_L10N_ACCESSOR(key)                                                                    \
    QString key() const                                                                            \
    {                                                                                              \
        return text(Key::key);                                                                     \
    }
    ORVO_L10N_KEYS(ORVO_L10N_ACCESSOR)
#undef ORVO_L10N_ACCESSOR

    static QString keyName(Key key);
    // Supported languages, in order of preference when nothing matches.
    static const QStringList &supportedLanguages();
    // True exactly when the locale's language is English or French.
    static bool isSupported(const QLocale &locale);
    // The language in force: the chosen locale when there is one, else the
    // first of the system's preferred languages (e.g. "fr-CA") that is
    // supported, else English. Only the language code counts.
    static QString resolveLanguage(const std::optional<QLocale> &chosen,
                                   const QStringList &systemLanguages);

private:
    QString localeName_;
};

// Raised by lookupAppLocalizations for a language it has no texts for.
class UnsupportedLocaleError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The texts for a locale's language; throws UnsupportedLocaleError unless it
// is English or French.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale);

} // namespace orvo
