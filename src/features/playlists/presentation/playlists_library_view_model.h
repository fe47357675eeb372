#pragma once

#include "core/graph/graph_view_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The playlist library: the user's playlists as cards.
class PlaylistsLibraryViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    // "loading", "error" or "data".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // One map per playlist, in list order: id, name (as stored), trackCount,
    // coverUrl, isPublic.
    Q_PROPERTY(QVariantList playlists READ playlists NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    explicit PlaylistsLibraryViewModel(QObject *parent = nullptr);

    QString status() const { return status_; }
    QVariantList playlists() const { return playlists_; }
    bool refreshing() const { return refreshing_; }

    Q_INVOKABLE void refresh();

signals:
    void changed();
    void refreshingChanged();

private:
    QCoro::Task<> _refresh();

    QString status_ = QStringLiteral("loading");
    QVariantList playlists_;
    bool refreshing_ = false;
};

} // namespace orvo
