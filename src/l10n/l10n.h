/*
 * Keeps the current texts behind one shared pointer and lets QML read through it. New texts arrive
 * by the subscription made in the constructor and go to apply, which swaps the pointer and then,
 * except for the first delivery, emits languageChanged. That signal is the notifier of every
 * property, so bindings call their getters again and find the new words. The getters read texts_
 * without checking it, so a set of texts must have been delivered before the first read.
 */
#pragma once

#include "core/async/subscription.h"
#include "l10n/app_localizations.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvo {

// The texts in force, for QML: one property per key (L10n.settingsTitle),
// L10n.localeName, and the formatted texts L10n.trackCountLabel(count) and
// L10n.playlistDisplayName(name). A language switch changes all of them with
// one notification (languageChanged), so bindings over any of them, calls
// of the two functions included, are evaluated again exactly once. Follows
// appLocalizationsProvider of the active provider scope.
class L10n : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Keep in step with ORVO_L10N_KEYS (a test checks every key is here).
    Q_PROPERTY(QString goodMorning READ goodMorning NOTIFY languageChanged)
    Q_PROPERTY(QString goodAfternoon READ goodAfternoon NOTIFY languageChanged)
    Q_PROPERTY(QString goodEvening READ goodEvening NOTIFY languageChanged)
    Q_PROPERTY(QString yourPlaylists READ yourPlaylists NOTIFY languageChanged)
    Q_PROPERTY(QString recommendedForYou READ recommendedForYou NOTIFY languageChanged)
    Q_PROPERTY(QString recentlyPlayed READ recentlyPlayed NOTIFY languageChanged)
    Q_PROPERTY(QString settingsTitle READ settingsTitle NOTIFY languageChanged)
    Q_PROPERTY(QString languageLabel READ languageLabel NOTIFY languageChanged)
    Q_PROPERTY(QString systemDefault READ systemDefault NOTIFY languageChanged)
    Q_PROPERTY(QString english READ english NOTIFY languageChanged)
    Q_PROPERTY(QString french READ french NOTIFY languageChanged)
    Q_PROPERTY(QString streamingQuality READ streamingQuality NOTIFY languageChanged)
    Q_PROPERTY(QString qualityLow READ qualityLow NOTIFY languageChanged)
    Q_PROPERTY(QString qualityLowDescription READ qualityLowDescription NOTIFY languageChanged)
    Q_PROPERTY(QString qualityMedium READ qualityMedium NOTIFY languageChanged)
    Q_PROPERTY(
        QString qualityMediumDescription READ qualityMediumDescription NOTIFY languageChanged)
    Q_PROPERTY(QString qualityHigh READ qualityHigh NOTIFY languageChanged)
    Q_PROPERTY(QString qualityHighDescription READ qualityHighDescription NOTIFY languageChanged)
    Q_PROPERTY(QString infoTroubleshooting READ infoTroubleshooting NOTIFY languageChanged)
    Q_PROPERTY(QString signOut READ signOut NOTIFY languageChanged)
    Q_PROPERTY(QString noResultsFound READ noResultsFound NOTIFY languageChanged)
    Q_PROPERTY(QString nowPlaying READ nowPlaying NOTIFY languageChanged)
    Q_PROPERTY(QString playNext READ playNext NOTIFY languageChanged)
    Q_PROPERTY(QString addToPlaylist READ addToPlaylist NOTIFY languageChanged)
    Q_PROPERTY(QString viewArtist READ viewArtist NOTIFY languageChanged)
    Q_PROPERTY(QString viewAlbum READ viewAlbum NOTIFY languageChanged)
    Q_PROPERTY(QString createPlaylistTitle READ createPlaylistTitle NOTIFY languageChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY languageChanged)
    Q_PROPERTY(QString somethingWentWrong READ somethingWentWrong NOTIFY languageChanged)
    Q_PROPERTY(QString likedTracks READ likedTracks NOTIFY languageChanged)
    Q_PROPERTY(QString publicLabel READ publicLabel NOTIFY languageChanged)
    Q_PROPERTY(QString privateLabel READ privateLabel NOTIFY languageChanged)
    Q_PROPERTY(QString playAll READ playAll NOTIFY languageChanged)
    Q_PROPERTY(QString shuffleAll READ shuffleAll NOTIFY languageChanged)
    Q_PROPERTY(QString playlistEmpty READ playlistEmpty NOTIFY languageChanged)
    Q_PROPERTY(QString discover READ discover NOTIFY languageChanged)
    Q_PROPERTY(QString deletePlaylistTitle READ deletePlaylistTitle NOTIFY languageChanged)
    Q_PROPERTY(QString deletePlaylistConfirm READ deletePlaylistConfirm NOTIFY languageChanged)
    Q_PROPERTY(QString cancelLabel READ cancelLabel NOTIFY languageChanged)
    Q_PROPERTY(QString deleteLabel READ deleteLabel NOTIFY languageChanged)
    Q_PROPERTY(QString editPlaylist READ editPlaylist NOTIFY languageChanged)
    Q_PROPERTY(QString playlistName READ playlistName NOTIFY languageChanged)
    Q_PROPERTY(QString searchHint READ searchHint NOTIFY languageChanged)
    Q_PROPERTY(QString allFilter READ allFilter NOTIFY languageChanged)
    Q_PROPERTY(QString tracksLabel READ tracksLabel NOTIFY languageChanged)
    Q_PROPERTY(QString artistsLabel READ artistsLabel NOTIFY languageChanged)
    Q_PROPERTY(QString albumsLabel READ albumsLabel NOTIFY languageChanged)
    Q_PROPERTY(QString playlistsLabel READ playlistsLabel NOTIFY languageChanged)
    Q_PROPERTY(QString unknownArtist READ unknownArtist NOTIFY languageChanged)
    Q_PROPERTY(QString backLabel READ backLabel NOTIFY languageChanged)
    Q_PROPERTY(QString moreOptions READ moreOptions NOTIFY languageChanged)
    Q_PROPERTY(QString moreOptionsFor READ moreOptionsFor NOTIFY languageChanged)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY languageChanged)
    Q_PROPERTY(QString pauseLabel READ pauseLabel NOTIFY languageChanged)
    Q_PROPERTY(QString nextTrack READ nextTrack NOTIFY languageChanged)
    Q_PROPERTY(QString previousTrack READ previousTrack NOTIFY languageChanged)
    Q_PROPERTY(QString shuffleLabel READ shuffleLabel NOTIFY languageChanged)
    Q_PROPERTY(QString repeatLabel READ repeatLabel NOTIFY languageChanged)
    Q_PROPERTY(QString repeatOneLabel READ repeatOneLabel NOTIFY languageChanged)
    Q_PROPERTY(QString likeLabel READ likeLabel NOTIFY languageChanged)
    Q_PROPERTY(QString lyricsLabel READ lyricsLabel NOTIFY languageChanged)
    Q_PROPERTY(QString queueLabel READ queueLabel NOTIFY languageChanged)
    Q_PROPERTY(QString shareLabel READ shareLabel NOTIFY languageChanged)
    Q_PROPERTY(QString removeFromQueue READ removeFromQueue NOTIFY languageChanged)
    Q_PROPERTY(QString addToQueue READ addToQueue NOTIFY languageChanged)
    Q_PROPERTY(QString muteLabel READ muteLabel NOTIFY languageChanged)
    Q_PROPERTY(QString volumeLabel READ volumeLabel NOTIFY languageChanged)
    Q_PROPERTY(QString seekLabel READ seekLabel NOTIFY languageChanged)
    Q_PROPERTY(QString positionOf READ positionOf NOTIFY languageChanged)
    Q_PROPERTY(QString closeNowPlaying READ closeNowPlaying NOTIFY languageChanged)
    Q_PROPERTY(QString openNowPlaying READ openNowPlaying NOTIFY languageChanged)
    Q_PROPERTY(QString playingState READ playingState NOTIFY languageChanged)
    Q_PROPERTY(QString downloadedState READ downloadedState NOTIFY languageChanged)
    Q_PROPERTY(QString clearSearch READ clearSearch NOTIFY languageChanged)
    Q_PROPERTY(QString refreshLabel READ refreshLabel NOTIFY languageChanged)
    Q_PROPERTY(QString searchFilter READ searchFilter NOTIFY languageChanged)
    Q_PROPERTY(QString searchResults READ searchResults NOTIFY languageChanged)
    Q_PROPERTY(QString reorderHint READ reorderHint NOTIFY languageChanged)
    Q_PROPERTY(QString downloadingProgress READ downloadingProgress NOTIFY languageChanged)
    Q_PROPERTY(QString scrollBar READ scrollBar NOTIFY languageChanged)
    Q_PROPERTY(QString homeTab READ homeTab NOTIFY languageChanged)
    Q_PROPERTY(QString searchTab READ searchTab NOTIFY languageChanged)
    Q_PROPERTY(QString libraryTab READ libraryTab NOTIFY languageChanged)
    Q_PROPERTY(QString trackChangeNotice READ trackChangeNotice NOTIFY languageChanged)
    Q_PROPERTY(QString trackChangeNoticeDescription READ trackChangeNoticeDescription NOTIFY
                   languageChanged)
    Q_PROPERTY(QString soundTitle READ soundTitle NOTIFY languageChanged)
    Q_PROPERTY(QString loudnessNormalisation READ loudnessNormalisation NOTIFY languageChanged)
    Q_PROPERTY(QString preampLabel READ preampLabel NOTIFY languageChanged)
    Q_PROPERTY(QString equaliserLabel READ equaliserLabel NOTIFY languageChanged)
    Q_PROPERTY(QString normalisationOff READ normalisationOff NOTIFY languageChanged)
    Q_PROPERTY(QString normalisationTrack READ normalisationTrack NOTIFY languageChanged)
    Q_PROPERTY(QString normalisationAlbum READ normalisationAlbum NOTIFY languageChanged)
    Q_PROPERTY(QString presetFlat READ presetFlat NOTIFY languageChanged)
    Q_PROPERTY(QString presetBassBoost READ presetBassBoost NOTIFY languageChanged)
    Q_PROPERTY(QString presetTrebleBoost READ presetTrebleBoost NOTIFY languageChanged)
    Q_PROPERTY(QString presetVocal READ presetVocal NOTIFY languageChanged)
    Q_PROPERTY(QString presetLoudness READ presetLoudness NOTIFY languageChanged)
    Q_PROPERTY(QString presetCustom READ presetCustom NOTIFY languageChanged)
    Q_PROPERTY(QString localeName READ localeName NOTIFY languageChanged)
    // Functions, held as properties so that a binding calling one depends
    // on the language.
    Q_PROPERTY(QJSValue trackCountLabel READ trackCountLabelFunction NOTIFY languageChanged)
    Q_PROPERTY(QJSValue playlistDisplayName READ playlistDisplayNameFunction NOTIFY languageChanged)

public:
    // Subscribes to appLocalizationsProvider in the provider scope that is current at this moment,
    // so that scope has to be in place before QML first creates the singleton. A scope made
    // current later is not picked up by an existing object.
    explicit L10n(QObject *parent = nullptr);

// Generates one getter for a key, with the key's name used twice: as the getter here and as the
// method called on the texts. For settingsTitle it gives a settingsTitle() that returns
// texts_->settingsTitle(), so AppLocalizations needs a method of the same name for each key in the
// list.
#define ORVO_L10N_READ(key)                                                                        \
    QString key() const                                                                            \
    {                                                                                              \
        return texts_->key();                                                                      \
    }
    // Expands the list into all the key getters at once. A new key therefore gets its getter here
    // without further work, but QML sees it only after a Q_PROPERTY line has been added above by
    // hand. The helper macro is undefined right after, so that it does not reach the files that
    // include this header.
    ORVO_L10N_KEYS(ORVO_L10N_READ)
#undef ORVO_L10N_READ

    QString localeName() const
    {
        // Comes from the same object as the words, so the name and the texts can't disagree, even
        // in the middle of a switch.
        return texts_->localeName();
    }

    // Invokable because method finds it by name through the meta-object system, not by a C++ call.
    // QML code should go through the trackCountLabel property instead: reading that property ties
    // the binding to languageChanged, whereas a direct call to this method ties it to nothing and
    // would leave the old language on screen.
    Q_INVOKABLE QString formatTrackCount(int count) const;
    // Takes the name as it is stored and returns the one to show. As with formatTrackCount,
    // renaming it means changing the string passed to method as well, since the compiler can't
    // connect the two.
    Q_INVOKABLE QString formatPlaylistName(const QString &storedName) const;

signals:
    // Carries no argument: receivers read the properties again. It is emitted after texts_ has
    // been replaced, so a handler already gets the new language from any getter. The first set of
    // texts does not trigger it, as there was nothing to switch from.
    void languageChanged();

private:
    // The one place where texts_ is replaced. It takes the pointer by value and moves it in, and
    // compares the old one with null beforehand to tell a switch from the first delivery. Setting
    // texts_ elsewhere would leave bindings on the old words, as no signal would follow.
    void apply(std::shared_ptr<const AppLocalizations> texts);
    // Getter of the trackCountLabel property. It returns a function, not a text, so that QML can
    // write L10n.trackCountLabel(3) and still depend on a property that has a notifier.
    QJSValue trackCountLabelFunction();
    // Works the same way for playlistDisplayName, with formatPlaylistName as the function behind
    // it.
    QJSValue playlistDisplayNameFunction();
    // Looks the name up on the script wrapper of this object, so it must be spelled exactly like a
    // Q_INVOKABLE method above. A misspelled name still compiles and gives an undefined value,
    // which fails only when QML tries to call it. Not const, since the wrapper is made from a
    // non-const this.
    QJSValue method(const char *name);

    // Null until the first delivery, and apply relies on that to recognise it. The texts are const
    // and shared, so a switch swaps the whole set and never edits one in place; other holders of
    // the old set keep it alive for as long as they need it.
    std::shared_ptr<const AppLocalizations> texts_;
    // Its callback captures this and writes texts_, so the order of these two members matters.
    // Members are destroyed in reverse order of declaration, which means the subscription goes
    // first, while texts_ still exists. Keep it last when adding members that apply uses.
    Subscription subscription_;
};

} // namespace orvo
