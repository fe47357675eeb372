#pragma once

#include "core/graph/async_value.h"
#include "core/graph/graph_view_model.h"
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
// recommendations, the user's playlists). Each row's status is "loading",
// "error" or "data"; a row shows while loading or with data.
class HomeViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString greeting READ greeting NOTIFY greetingChanged)
    Q_PROPERTY(QString recentStatus READ recentStatus NOTIFY recentChanged)
    // Tracks as the shared track views take them (trackToVariant).
    Q_PROPERTY(QVariantList recentTracks READ recentTracks NOTIFY recentChanged)
    Q_PROPERTY(QString recommendedStatus READ recommendedStatus NOTIFY recommendedChanged)
    Q_PROPERTY(QVariantList recommendedTracks READ recommendedTracks NOTIFY recommendedChanged)
    Q_PROPERTY(QString playlistsStatus READ playlistsStatus NOTIFY playlistsChanged)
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
    QString recentStatus() const { return recentStatus_; }
    QVariantList recentTracks() const { return recentTracks_; }
    QString recommendedStatus() const { return recommendedStatus_; }
    QVariantList recommendedTracks() const { return recommendedTracks_; }
    QString playlistsStatus() const { return playlistsStatus_; }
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
    QString recentStatus_ = QStringLiteral("loading");
    QList<Track> recent_;
    QVariantList recentTracks_;
    QString recommendedStatus_ = QStringLiteral("loading");
    QList<Track> recommended_;
    QVariantList recommendedTracks_;
    QString playlistsStatus_ = QStringLiteral("loading");
    QVariantList playlists_;
    QTimer refreshTimer_;
};

} // namespace orvo
