/*
 * Declares the list model that view models fill through setAlbums and QML reads by role name. QML
 * cannot create one itself; it gets an instance from a view model and may bind to its count.
 */
#pragma once

#include "features/albums/domain/album.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// Albums for a virtualised list of album cards or rows.
class AlbumListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by a view model")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    // Starts above Qt::UserRole to stay clear of Qt's built-in roles.
    enum Role {
        AlbumIdRole = Qt::UserRole + 1,
        TitleRole,
        ArtistIdRole,
        ArtistNameRole,
        CoverUrlRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // The default parent lets this also serve as the READ accessor of count.
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setAlbums(const QList<Album> &albums);

signals:
    void countChanged();

private:
    // Changed only within setAlbums, whose reset tells attached views that their rows are stale.
    QList<Album> albums_;
};

} // namespace orvo
