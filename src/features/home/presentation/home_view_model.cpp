/*
 * Feeds the home screen through watches set up once at construction, which copy provider values
 * into fields and emit the matching signals. Each track row keeps two forms of one list, the
 * tracks that play() indexes and the items the view shows, replaced together so that an index
 * means the same in both. The version already offered lives in the container, so it outlasts a
 * single instance of this class.
 */
#include "features/home/presentation/home_view_model.h"

#include "features/home/home_providers.h"
#include "features/player/player_providers.h"
#include "features/playlists/playlists_providers.h"
#include "features/recommendations/recommendations_providers.h"
#include "features/tracks/presentation/track_item.h"
#include "features/updates/updates_providers.h"
#include "l10n/app_localizations_provider.h"

#include <QVariantMap>

namespace orvo {

namespace {

// A row shows its placeholders again while it reloads.
template <typename T> PageState rowStateOf(const graph::AsyncValue<T> &value)
{
    // Loading is tested first, so a value that is loading gets the default state even when it
    // still carries earlier data.
    return value.isLoading() ? PageState() : pageStateOf(value);
}

} // namespace

HomeViewModel::HomeViewModel(QObject *parent) : GraphViewModel(parent)
{
    watchRows();
}

HomeViewModel::HomeViewModel(graph::ProviderContainer &container, QObject *parent)
    : GraphViewModel(container, parent)
{
    watchRows();
}

QString HomeViewModel::greetingAt(const QTime &time, const AppLocalizations &texts)
{
    using Key = AppLocalizations::Key;
    // The hour alone decides: 11:59 is still morning, 12:00 to 17:59 is afternoon, and 18:00 to
    // 23:59 is evening.
    if (time.hour() < 12)
        return texts.text(Key::goodMorning);
    if (time.hour() < 18)
        return texts.text(Key::goodAfternoon);
    return texts.text(Key::goodEvening);
}

void HomeViewModel::updateGreeting()
{
    const QString greeting =
        greetingAt(QTime::currentTime(), *container().read(appLocalizationsProvider));
    if (greeting == greeting_)
        return;
    greeting_ = greeting;
    emit greetingChanged();
}

void HomeViewModel::watchRows()
{
    // A single-shot timer is already inactive when timeout fires, so refreshing() reads false by
    // the time the signal is handled.
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(kRefreshHold);
    connect(&refreshTimer_, &QTimer::timeout, this, &HomeViewModel::refreshingChanged);

    watch(appLocalizationsProvider,
          [this](const std::shared_ptr<const AppLocalizations> &) { updateGreeting(); });
    watch(recentlyPlayedProvider, [this](const graph::AsyncValue<QList<Track>> &value) {
        // The fields are replaced before the signal, because the property getters read them
        // directly. An error without a value leaves the row empty.
        recentState_ = rowStateOf(value);
        recent_ = value.hasValue() ? *value.value() : QList<Track>();
        recentTracks_ = trackItems(recent_);
        emit recentChanged();
    });
    watch(homeRecommendationsProvider, [this](const graph::AsyncValue<QList<Track>> &value) {
        recommendedState_ = rowStateOf(value);
        recommended_ = value.hasValue() ? *value.value() : QList<Track>();
        recommendedTracks_ = trackItems(recommended_);
        emit recommendedChanged();
    });
    watch(allPlaylistsProvider, [this](const graph::AsyncValue<QList<Playlist>> &value) {
        playlistsState_ = rowStateOf(value);
        // Cleared even when there is no value, so cards from an earlier answer do not stay behind
        // an error.
        playlists_.clear();
        if (value.hasValue())
            for (const Playlist &playlist : *value.value())
                playlists_.append(QVariantMap{{"id", playlist.id},
                                              {"name", playlist.name},
                                              {"coverUrl", playlist.coverUrl.value_or(QString())},
                                              {"trackCount", playlist.trackCount},
                                              {"isPublic", playlist.isPublic}});
        emit playlistsChanged();
    });
}

void HomeViewModel::open()
{
    // A row still loading was just fetched for this screen (the first home
    // after sign-in): fetching it again would send every request twice.
    if (recentState_.status != PageState::Loading)
        container().invalidate(recentlyPlayedProvider);
    if (recommendedState_.status != PageState::Loading)
        container().invalidate(homeRecommendationsProvider);
}

void HomeViewModel::refresh()
{
    updateGreeting();
    container().invalidate(recentlyPlayedProvider);
    container().invalidate(homeRecommendationsProvider);
    // Started before the signal, since refreshing() asks whether the timer is active. It runs for
    // a fixed 500 ms whatever the fetches do, and another pull restarts it.
    refreshTimer_.start();
    emit refreshingChanged();
}

bool HomeViewModel::updateAlreadyOffered() const
{
    const auto &available = container().readNotifier(updateProvider)->state().availableUpdate;
    // Only an equal version counts as offered: after offering 1.2, an available 1.3 gives false.
    // With no update available the comparison is not reached.
    return available &&
           available->version == container().readNotifier(offeredUpdateVersionProvider)->state();
}

void HomeViewModel::markUpdateOffered()
{
    const auto &available = container().readNotifier(updateProvider)->state().availableUpdate;
    if (available)
        container().readNotifier(offeredUpdateVersionProvider)->setState(available->version);
}

const QList<Track> &HomeViewModel::rowTracks(const QString &row) const
{
    // Any name other than "recent" selects the recommendations. The reference points at a member
    // that the next provider value replaces, so it should not be kept.
    return row == QStringLiteral("recent") ? recent_ : recommended_;
}

void HomeViewModel::play(const QString &row, int index)
{
    const QList<Track> &tracks = rowTracks(row);
    // The index comes from the view and may not fit the current list: with three tracks, 0 to 2
    // play and -1 or 3 do nothing.
    if (index < 0 || index >= tracks.size())
        return;
    playTrack(container(), tracks.at(index));
}

} // namespace orvo
