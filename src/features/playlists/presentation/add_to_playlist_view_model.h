#pragma once

#include "core/graph/graph_view_model.h"
#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The add-to-playlist sheet: the user's playlists and the addition of one
// track to one of them.
class AddToPlaylistViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap track READ track WRITE setTrack NOTIFY trackChanged)
    // "loading", "error" or "data".
    Q_PROPERTY(QString status READ status NOTIFY playlistsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY playlistsChanged)
    // One map per playlist: id, name, coverUrl, subtitle.
    Q_PROPERTY(QVariantList playlists READ playlists NOTIFY playlistsChanged)

public:
    explicit AddToPlaylistViewModel(QObject *parent = nullptr);
    AddToPlaylistViewModel(graph::ProviderContainer &container, QObject *parent = nullptr);

    QVariantMap track() const { return trackMap_; }
    void setTrack(const QVariantMap &track);
    QString status() const { return status_; }
    QString errorText() const { return errorText_; }
    QVariantList playlists() const { return playlists_; }

    // Adds the track; `added` follows once the backend took it, otherwise
    // the failure is shown and the sheet stays.
    Q_INVOKABLE void addTo(const QString &playlistId, const QString &name);

signals:
    void trackChanged();
    void playlistsChanged();
    void added(const QString &playlistName);

private:
    void watchPlaylists();
    QCoro::Task<> _addTo(QString playlistId, QString name);

    QVariantMap trackMap_;
    Track track_;
    QString status_ = QStringLiteral("loading");
    QString errorText_;
    QVariantList playlists_;
};

} // namespace orvo
