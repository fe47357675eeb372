#pragma once

#include "features/tracks/domain/track.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The rows of a track list. Rows are built on demand, so a list of ten
// thousand tracks costs only the rows a view shows.
class PlaylistTrackListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read it from a view model")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { TrackRole = Qt::UserRole + 1, TrackIdRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Track> &tracks() const { return tracks_; }
    void setTracks(QList<Track> tracks);
    void removeAt(int row);
    void move(int from, int to);

signals:
    void countChanged();

private:
    QList<Track> tracks_;
};

} // namespace orvo
