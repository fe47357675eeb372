#pragma once

#include "features/tracks/domain/track.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// A track as QML holds it: its fields as read-only properties, absent ones as
// empty texts, plus its duration as text. QML hands it back whole to the
// view models, which read the track out again without any conversion.
class TrackItem {
    Q_GADGET
    QML_VALUE_TYPE(trackItem)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString artistId READ artistId CONSTANT)
    Q_PROPERTY(QString artistName READ artistName CONSTANT)
    Q_PROPERTY(QString albumId READ albumId CONSTANT)
    Q_PROPERTY(QString albumTitle READ albumTitle CONSTANT)
    Q_PROPERTY(QString coverUrl READ coverUrl CONSTANT)
    Q_PROPERTY(qint64 durationMs READ durationMs CONSTANT)
    Q_PROPERTY(QString durationText READ durationText CONSTANT)

public:
    TrackItem() = default;
    explicit TrackItem(Track track) : track_(std::move(track)) {}

    const Track &track() const { return track_; }

    QString id() const { return track_.id; }
    QString title() const { return track_.title; }
    QString artistId() const { return track_.artistId; }
    QString artistName() const { return track_.artistName; }
    QString albumId() const { return track_.albumId.value_or(QString()); }
    QString albumTitle() const { return track_.albumTitle.value_or(QString()); }
    QString coverUrl() const { return track_.coverUrl.value_or(QString()); }
    qint64 durationMs() const { return track_.durationMs; }
    QString durationText() const;

    friend bool operator==(const TrackItem &, const TrackItem &) = default;

private:
    Track track_;
};

// For lists QML reads as arrays (home's rows).
QVariantList trackItems(const QList<Track> &tracks);

} // namespace orvo
