#pragma once

#include "core/graph/graph_view_model.h"
#include "features/tracks/presentation/track_item.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The track options sheet: its header and what its entries do.
class TrackOptionsViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvo::TrackItem track READ track WRITE setTrack NOTIFY trackChanged)
    // The "View Album" entry is listed for tracks with an album title.
    Q_PROPERTY(bool hasAlbum READ hasAlbum NOTIFY trackChanged)

public:
    explicit TrackOptionsViewModel(QObject *parent = nullptr);
    TrackOptionsViewModel(graph::ProviderContainer &container, QObject *parent = nullptr);

    TrackItem track() const { return TrackItem(track_); }
    void setTrack(const TrackItem &track);
    bool hasAlbum() const { return track_.albumTitle.has_value(); }

    // Queues the track right after the current one; a short confirmation
    // follows once it is queued.
    Q_INVOKABLE void playNext();
    // Open the artist's or the album's page when the track names it.
    Q_INVOKABLE void viewArtist();
    Q_INVOKABLE void viewAlbum();

signals:
    void trackChanged();

private:
    static QCoro::Task<> queueNext(graph::ProviderContainer *container, Track track);

    Track track_;
};

} // namespace orvo
