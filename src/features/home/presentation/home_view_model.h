#pragma once

#include "core/graph/async_value.h"
#include "core/graph/graph_view_model.h"
#include "core/graph/page_state.h"
#include "features/tracks/domain/track.h"

#include <QList>
#include <QString>
#include <QTime>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace orvo {

class AppLocalizations;

// The home screen's greeting and its three rows (recently played,
// recommendations, the user's playlists). A row shows its placeholders
// while it loads (again) and its cards once ready.
class HomeViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString greeting READ greeting NOTIFY greetingChanged)
    Q_PROPERTY(orvo::PageState recentState READ recentState NOTIFY recentChanged)
    // Tracks as the shared track views take them (TrackItem).
    Q_PROPERTY(QVariantList recentTracks READ recentTracks NOTIFY recentChanged)
    Q_PROPERTY(orvo::PageState recommendedState READ recommendedState NOTIFY recommendedChanged)
    Q_PROPERTY(QVariantList recommendedTracks READ recommendedTracks NOTIFY recommendedChanged)
    Q_PROPERTY(orvo::PageState playlistsState READ playlistsState NOTIFY playlistsChanged)
    // Maps with "id", "name", "coverUrl", "trackCount" and "isPublic", as
    // PlaylistCard takes them.
    Q_PROPERTY(QVariantList playlists READ playlists NOTIFY playlistsChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    // How long the pull-down indicator stays at least.
    static constexpr std::chrono::milliseconds kRefreshHold{500};

    explicit HomeViewModel(QObject *parent = nullptr);
    HomeViewModel(graph::ProviderContainer &container, QObject *parent = nullptr);

    // The greeting at a local time of day.
    static QString greetingAt(const QTime &time, const AppLocalizations &texts);

    QString greeting() const { return greeting_; }
    PageState recentState() const { return recentState_; }
    QVariantList recentTracks() const { return recentTracks_; }
    PageState recommendedState() const { return recommendedState_; }
    QVariantList recommendedTracks() const { return recommendedTracks_; }
    PageState playlistsState() const { return playlistsState_; }
    QVariantList playlists() const { return playlists_; }
    bool refreshing() const { return refreshTimer_.isActive(); }

    // When the screen opens: fetch the history and the recommendations again,
    // unless they are being fetched already.
    Q_INVOKABLE void open();
    // The pull-down gesture.
    Q_INVOKABLE void refresh();
    // Plays the track at that index of the row ("recent" or "recommended").
    Q_INVOKABLE void play(const QString &row, int index);
    Q_INVOKABLE void updateGreeting();
    // Whether the release available now was offered by an earlier home
    // screen of this run.
    Q_INVOKABLE bool updateAlreadyOffered() const;
    // The update dialog has just opened for the release available now.
    Q_INVOKABLE void markUpdateOffered();

signals:
    void greetingChanged();
    void recentChanged();
    void recommendedChanged();
    void playlistsChanged();
    void refreshingChanged();

private:
    void watchRows();
    const QList<Track> &rowTracks(const QString &row) const;

    QString greeting_;
    PageState recentState_;
    QList<Track> recent_;
    QVariantList recentTracks_;
    PageState recommendedState_;
    QList<Track> recommended_;
    QVariantList recommendedTracks_;
    PageState playlistsState_;
    QVariantList playlists_;
    QTimer refreshTimer_;
};

} // namespace orvo
