#pragma once

#include "core/graph/graph_view_model.h"
#include "core/graph/page_state.h"
#include "core/router/page_refresh.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The playlist library: the user's playlists as cards.
class PlaylistsLibraryViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvo::PageState pageState READ pageState NOTIFY pageStateChanged)
    // One map per playlist, in list order: id, name (as stored), trackCount,
    // coverUrl, isPublic.
    Q_PROPERTY(QVariantList playlists READ playlists NOTIFY changed)

public:
    explicit PlaylistsLibraryViewModel(QObject *parent = nullptr);

    PageState pageState() const { return state_.withRefreshing(refresh_->running()); }
    QVariantList playlists() const { return playlists_; }

    Q_INVOKABLE void refresh();

signals:
    void changed();
    void pageStateChanged();

private:
    PageState state_;
    QVariantList playlists_;
    PageRefresh *refresh_;
};

} // namespace orvo
