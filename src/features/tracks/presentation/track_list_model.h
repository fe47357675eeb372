#pragma once

#include "features/tracks/domain/track.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// Tracks in playing order for a virtualised list (an album's, a playlist's).
// Rows are built on demand, so ten thousand tracks cost only the rows a view
// shows; each row also carries the whole track as a TrackItem.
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
    void setTracks(QList<Track> tracks);
    void removeAt(int row);
    void move(int from, int to);

signals:
    void countChanged();

private:
    // Rows from `first` on show a new number after a removal or a move.
    void renumberFrom(int first);

    QList<Track> tracks_;
};

} // namespace orvo
