#pragma once

#include "core/graph/graph_view_model.h"
#include "core/graph/page_state.h"
#include "features/player/domain/media_item.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The queue sheet: the queue in playing order, one row per item, and what
// its rows and its header button do.
class QueueViewModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvo::PageState pageState READ pageState NOTIFY pageStateChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TrackRole = Qt::UserRole + 1, IsPlayingRole };

    explicit QueueViewModel(QObject *parent = nullptr);
    QueueViewModel(graph::ProviderContainer &container, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    PageState pageState() const { return state_; }
    int count() const { return static_cast<int>(items_.size()); }

    // Removes the row's item (its first occurrence in the queue).
    Q_INVOKABLE void removeAt(int row);
    // Plays the row's item (its first occurrence in the queue).
    Q_INVOKABLE void playAt(int row);
    Q_INVOKABLE void clearQueue();

signals:
    void pageStateChanged();
    void countChanged();

private:
    class Watcher;
    void setItems(QList<MediaItem> items);
    void setCurrentId(const QString &id);

    graph::ProviderContainer *container_;
    QList<MediaItem> items_;
    QString currentId_;
    PageState state_;
};

} // namespace orvo
