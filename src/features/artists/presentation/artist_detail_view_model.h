/*
 * Exposes one artist to QML as plain properties plus an album list model. QML writes artistId, and
 * the values behind the other properties follow from the lookup that this starts. They share the
 * one changed signal because a single result updates them together.
 */
#pragma once

#include "core/graph/graph_view_model.h"
#include "core/graph/page_state.h"
#include "features/albums/presentation/album_list_model.h"
#include "features/artists/domain/artist.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvo {

// The artist page: the artist of `artistId` with its discography.
class ArtistDetailViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString artistId READ artistId WRITE setArtistId NOTIFY artistIdChanged)
    Q_PROPERTY(orvo::PageState pageState READ pageState NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // Empty without a picture.
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY changed)
    Q_PROPERTY(QString disambiguation READ disambiguation NOTIFY changed)
    // At most the first five.
    Q_PROPERTY(QStringList genres READ genres NOTIFY changed)
    Q_PROPERTY(orvo::AlbumListModel *albums READ albums CONSTANT)

public:
    // Caps what genres() returns; the artist itself keeps the full list.
    static constexpr int shownGenres = 5;

    explicit ArtistDetailViewModel(QObject *parent = nullptr);

    QString artistId() const { return artistId_; }
    // Setting the current id again does nothing, so it does not repeat the lookup.
    void setArtistId(const QString &id);
    PageState pageState() const { return state_; }
    QString name() const;
    QString imageUrl() const;
    QString disambiguation() const;
    QStringList genres() const;
    AlbumListModel *albums() const { return albums_; }

signals:
    void artistIdChanged();
    void changed();

private:
    QString artistId_;
    // Derived from the same lookup result as artist_, which holds a value only while this is
    // Ready.
    PageState state_;
    // The artist shown, once found.
    std::optional<Artist> artist_;
    // Created in the constructor as a child of this object, which therefore deletes it. The
    // pointer stays the same and only the contents change, which is why the property can be
    // CONSTANT.
    AlbumListModel *albums_;
};

} // namespace orvo
