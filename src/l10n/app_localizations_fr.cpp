/*
 * Supplies the French texts, looked up by position in one table, and the French wording for a
 * number of tracks. It mirrors the English class: the same keys in the same order, with the same
 * placeholders, so that callers can fill in a text without knowing which language is active.
 */
#include "l10n/app_localizations_fr.h"

#include <array>

namespace orvo {

namespace {
// In the order of AppLocalizations::Key.
const std::array<QString, AppLocalizations::keyCount> &frenchTexts()
{
    // Filled once, on the first call. Position alone links a text to its key, so equal texts are
    // no duplicates to merge: "Lecture aléatoire" stands for both shuffleAll and shuffleLabel, and
    // removing one would shift all the texts after it. The language name "English" is the same in
    // both tables, while the entry for French differs. The likedTracks entry has the same wording
    // as likedTracksPlaylistName, but they are separate literals: rewording this one changes what
    // is shown, not the stored name.
    static const std::array<QString, AppLocalizations::keyCount> table = {
        QStringLiteral("Bonjour"),
        QStringLiteral("Bon après-midi"),
        QStringLiteral("Bonsoir"),
        QStringLiteral("Vos playlists"),
        QStringLiteral("Recommandé pour vous"),
        QStringLiteral("Écoutés récemment"),
        QStringLiteral("Paramètres"),
        QStringLiteral("Langue"),
        QStringLiteral("Paramètres système"),
        QStringLiteral("English"),
        QStringLiteral("Français"),
        QStringLiteral("Qualité de streaming et téléchargement"),
        QStringLiteral("Opus 96 kbps (Faible)"),
        QStringLiteral("Très faible consommation de données, qualité correcte"),
        QStringLiteral("Opus 128 kbps (Moyenne)"),
        QStringLiteral("Qualité transparente, très efficace"),
        QStringLiteral("Opus 192 kbps (Haute)"),
        QStringLiteral("Qualité audiophile, quasi sans perte"),
        QStringLiteral("Informations et dépannage"),
        QStringLiteral("Se déconnecter"),
        QStringLiteral("Aucun résultat trouvé"),
        QStringLiteral("En cours de lecture"),
        QStringLiteral("Lire ensuite"),
        QStringLiteral("Ajouter à une playlist"),
        QStringLiteral("Voir l'artiste"),
        QStringLiteral("Voir l'album"),
        QStringLiteral("Créer une playlist"),
        QStringLiteral("Enregistrer"),
        QStringLiteral("Une erreur est survenue"),
        QStringLiteral("Titres likés"),
        QStringLiteral("Publique"),
        QStringLiteral("Privée"),
        QStringLiteral("Tout lire"),
        QStringLiteral("Lecture aléatoire"),
        QStringLiteral("Cette playlist est vide"),
        QStringLiteral("Découvrir"),
        QStringLiteral("Supprimer la playlist"),
        QStringLiteral("Êtes-vous sûr de vouloir supprimer cette playlist ?"),
        QStringLiteral("Annuler"),
        QStringLiteral("Supprimer"),
        QStringLiteral("Modifier la playlist"),
        QStringLiteral("Nom de la playlist"),
        QStringLiteral("Rechercher des pistes, albums, artistes..."),
        QStringLiteral("Tout"),
        QStringLiteral("Pistes"),
        QStringLiteral("Artistes"),
        QStringLiteral("Albums"),
        QStringLiteral("Playlists"),
        QStringLiteral("Artiste inconnu"),
        QStringLiteral("Retour"),
        QStringLiteral("Plus d'options"),
        QStringLiteral("Plus d'options pour %1"),
        QStringLiteral("Lecture"),
        QStringLiteral("Pause"),
        QStringLiteral("Titre suivant"),
        QStringLiteral("Titre précédent"),
        QStringLiteral("Lecture aléatoire"),
        QStringLiteral("Répéter"),
        QStringLiteral("Répéter un titre"),
        QStringLiteral("J'aime"),
        QStringLiteral("Paroles"),
        QStringLiteral("File d'attente"),
        QStringLiteral("Partager"),
        QStringLiteral("Retirer de la file d'attente"),
        QStringLiteral("Ajouter à la file d'attente"),
        QStringLiteral("Couper le son"),
        QStringLiteral("Volume"),
        QStringLiteral("Position dans le titre"),
        QStringLiteral("%1 sur %2"),
        QStringLiteral("Fermer la lecture en cours"),
        QStringLiteral("En cours de lecture : %1, %2"),
        QStringLiteral("en cours de lecture"),
        QStringLiteral("téléchargé"),
        QStringLiteral("Effacer la recherche"),
        QStringLiteral("Actualiser"),
        QStringLiteral("Filtre de recherche"),
        QStringLiteral("Résultats de recherche"),
        QStringLiteral("Alt+Haut ou Alt+Bas le déplace, Suppr le retire"),
        QStringLiteral("Téléchargement, %1 %"),
        QStringLiteral("Barre de défilement"),
        QStringLiteral("Accueil"),
        QStringLiteral("Recherche"),
        QStringLiteral("Bibliothèque"),
        QStringLiteral("Notifications de changement de titre"),
        QStringLiteral("Afficher le nouveau titre sur le bureau quand Orvo est en arrière-plan"),
        QStringLiteral("Son"),
        QStringLiteral("Normalisation du volume"),
        QStringLiteral("Désactivée"),
        QStringLiteral("Par titre"),
        QStringLiteral("Par album"),
        QStringLiteral("Préampli"),
        QStringLiteral("Égaliseur"),
        QStringLiteral("Plat"),
        QStringLiteral("Basses renforcées"),
        QStringLiteral("Aigus renforcés"),
        QStringLiteral("Voix"),
        QStringLiteral("Loudness"),
        QStringLiteral("Personnalisé"),
    };
    // Callers get the shared table itself, not a copy of the array.
    return table;
}
} // namespace

// Placeholders are left for the caller, who must fill them in the numbered order: nowPlaying's
// longer form, openNowPlaying, takes two values, %1 and %2. In downloadingProgress the space
// before the final percent sign is part of the text, so 40 gives "Téléchargement, 40 %".
QString AppLocalizationsFr::text(Key key) const
{
    // Uses the key's value as the index: french is 10, which picks the eleventh entry, "Français".
    return frenchTexts().at(std::size_t(key));
}

// The count is part of the returned label, so callers need not add it themselves.
QString AppLocalizationsFr::trackCountLabel(int count) const
{
    // Handled first because French words an empty list with "Aucune" and a singular noun, not with
    // the number 0.
    if (count == 0)
        return QStringLiteral("Aucune piste");
    if (count == 1)
        return QStringLiteral("1 piste");
    // Reached by every count other than 0 and 1: 2 gives "2 pistes". The number is written without
    // grouping, so 1200 gives "1200 pistes".
    return QStringLiteral("%1 pistes").arg(count);
}

} // namespace orvo
