#pragma once

#include "features/search/domain/search_results.h"
#include "shared/enums/entity_type.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvo {

// The result list as one virtualised list: each shown section is a heading
// row followed by its items, in the order tracks, albums, artists,
// playlists. Texts that follow the language (headings, counts) are left to
// the view: rows carry the section kind and the raw values.
class SearchResultsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the search view model")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        // "heading", "track", "album", "artist" or "playlist".
        RowKindRole = Qt::UserRole + 1,
        // The kind of the section the row belongs to.
        SectionRole,
        ItemIdRole,
        TitleRole,
        // Albums: the artist name (empty when none); tracks: the artist.
        ArtistNameRole,
        ArtistIdRole,
        ImageUrlRole,
        TrackCountRole,
        IsPublicRole,
        // Tracks: the whole track for the shared track row.
        TrackRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Keeps the sections the filter allows that have items.
    void setResults(const SearchResults &results, std::optional<EntityType> filter);
    // The track of a track row.
    std::optional<Track> trackAt(int row) const;

signals:
    void countChanged();

private:
    struct Row {
        EntityType section;
        int item = -1; // -1: the heading
        friend bool operator==(const Row &, const Row &) = default;
    };

    SearchResults results_;
    QList<Row> rows_;
};

} // namespace orvo
