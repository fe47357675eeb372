#pragma once

#include "features/tracks/domain/track.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// Tracks in playing order for a virtualised list; each row also carries the
// whole track in its key-value form for the shared track row.
class TrackListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by a view model")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        TrackRole = Qt::UserRole + 1,
        TrackIdRole,
        TitleRole,
        ArtistNameRole,
        CoverUrlRole,
        DurationMsRole,
        NumberRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Track> &tracks() const { return tracks_; }
    // Unchanged lists keep their rows (and the delegates showing them).
    void setTracks(const QList<Track> &tracks);

signals:
    void countChanged();

private:
    QList<Track> tracks_;
};

} // namespace orvo
