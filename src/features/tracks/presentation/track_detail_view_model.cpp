/*
 * Holds the state of the track page. Setting the id replaces the watch on the detail provider,
 * whose values fill the page state and the track that the getters and actions read. Without a
 * track the getters give empty texts and the actions do nothing. Queueing runs as a coroutine with
 * a flag of its own.
 */
#include "features/tracks/presentation/track_detail_view_model.h"

#include "core/router/app_router_provider.h"
#include "core/router/locations.h"
#include "core/router/shown_page.h"
#include "core/utils/duration_format.h"
#include "core/utils/log_categories.h"
#include "core/utils/snack_bar_helper.h"
#include "features/player/player_providers.h"
#include "features/tracks/tracks_providers.h"

#include <QDebug>

namespace orvo {

TrackDetailViewModel::TrackDetailViewModel(QObject *parent) : GraphViewModel(parent) {}

void TrackDetailViewModel::setTrackId(const QString &id)
{
    // Setting the same id again keeps the running watch and the track already shown.
    if (id == trackId_)
        return;
    trackId_ = id;
    // The old watch goes first, so a late result for the previous id cannot overwrite the new
    // track.
    clearWatches();
    track_.reset();
    emit trackIdChanged();
    watch(trackDetailProvider(id), [this](const graph::AsyncValue<std::optional<Track>> &value) {
        state_ = pageStateOf(value);
        // The value is read only in the Ready state. Any other state drops the track, which also
        // turns play, queueing and the links off.
        track_ = state_.status == PageState::Ready ? *value.value() : std::nullopt;
        emit changed();
    });
}

QString TrackDetailViewModel::title() const
{
    return track_ ? track_->title : QString();
}

QString TrackDetailViewModel::artistName() const
{
    return track_ ? track_->artistName : QString();
}

QString TrackDetailViewModel::coverUrl() const
{
    return track_ ? track_->coverUrl.value_or(QString()) : QString();
}

QString TrackDetailViewModel::durationText() const
{
    // For example, 185000 ms reads "3:05".
    return track_ ? DurationExtensions::formatted(std::chrono::milliseconds(track_->durationMs))
                  : QString();
}

QString TrackDetailViewModel::albumTitle() const
{
    return track_ ? track_->albumTitle.value_or(QString()) : QString();
}

void TrackDetailViewModel::play()
{
    if (track_)
        playTrack(container(), *track_);
}

void TrackDetailViewModel::addToQueue()
{
    // A second press while the first is still being queued is ignored, so it does not add the
    // track twice.
    if (track_ && !queueing_)
        queueTrack(*track_);
}

// Takes its own copy of the track, because track_ may be replaced while the player is working.
QCoro::Task<> TrackDetailViewModel::queueTrack(Track track)
{
    const ShownPage page(this, container());
    const auto service = container().read(playerServiceProvider);
    queueing_ = true;
    emit queueingChanged();
    try {
        co_await service->addToQueue(std::move(track));
        SnackBarHelper::showSnackBar(QStringLiteral("Added to queue"));
    } catch (const std::exception &error) {
        qCWarning(catalogueLog).noquote() << "[TrackDetail] addToQueue failed:" << error.what();
        SnackBarHelper::_showSnackBar(QStringLiteral("Error: ") + QString::fromUtf8(error.what()));
    }
    // The flag and its signal belong to the page and are touched only while it is shown; the
    // messages above appear either way.
    if (!page.stillShown())
        co_return;
    queueing_ = false;
    emit queueingChanged();
}

void TrackDetailViewModel::openArtist()
{
    // An unknown artist is an empty text here, not an absent one; pushIfId stops on both.
    if (track_)
        pushIfId(container(), &locations::artist, track_->artistId);
}

void TrackDetailViewModel::openAlbum()
{
    if (track_)
        pushIfId(container(), &locations::album, track_->albumId);
}

} // namespace orvo
