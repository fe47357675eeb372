#include "features/player/data/orvo_audio_handler.h"

#include "core/async/detached.h"
#include "core/platform/taskbar_buttons.h"
#include "core/utils/snack_bar_helper.h"
#include "core/utils/token_redaction.h"
#include "features/player/data/mpv_audio_engine.h"
#include "features/player/data/playback_log.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>

namespace orvo {

using namespace std::chrono_literals;

namespace {

constexpr auto positionInterval = 200ms;

const QString logTag = QStringLiteral("AudioHandler");

AudioProcessingState mapped(ProcessingState state)
{
    switch (state) {
    case ProcessingState::idle:
        return AudioProcessingState::idle;
    case ProcessingState::loading:
        return AudioProcessingState::loading;
    case ProcessingState::buffering:
        return AudioProcessingState::buffering;
    case ProcessingState::ready:
        return AudioProcessingState::ready;
    case ProcessingState::completed:
        return AudioProcessingState::completed;
    }
    return AudioProcessingState::idle;
}

QMap<QString, QString> tagsOf(const MediaItem &item)
{
    return {
        {QStringLiteral("title"), item.title},
        {QStringLiteral("artist"), item.artist.value_or(QString())},
        {QStringLiteral("album"), item.album.value_or(QString())},
        {QStringLiteral("artUri"), item.artUri ? item.artUri->toString() : QString()},
    };
}

} // namespace

OrvoAudioHandler::Dependencies OrvoAudioHandler::Dependencies::system()
{
    return {
        [] { return QDateTime::currentMSecsSinceEpoch(); },
        [] { return std::chrono::steady_clock::now(); },
        [](QList<int> &values) {
            std::shuffle(values.begin(), values.end(), *QRandomGenerator::global());
        },
    };
}

OrvoAudioHandler::OrvoAudioHandler()
    : OrvoAudioHandler(std::make_unique<MpvAudioEngine>(), TaskbarButtons::createForPlatform())
{
}

OrvoAudioHandler::OrvoAudioHandler(std::unique_ptr<AudioEngine> engine,
                                   std::shared_ptr<TaskbarButtons> taskbarButtons,
                                   Dependencies dependencies)
    : playbackState_(PlaybackState{}), queue_(QList<MediaItem>{}),
      mediaItem_(std::optional<MediaItem>{}), player_(std::move(engine)),
      taskbarButtons_(std::move(taskbarButtons)), dependencies_(std::move(dependencies)),
      effectiveQueue_(QList<MediaItem>{}), positionStopwatch_(dependencies_.monotonic)
{
    logPlaybackInfo(QStringLiteral("[AudioHandler] _init starting..."));
    subscriptions_.push_back(player_->playbackEventStream().subscribe(
        [this](const PlaybackEvent &event) { playbackState_.add(stateFor(event)); }));
    subscriptions_.push_back(
        player_->playingStream().subscribe([this](bool) { rebuildTaskbarButtons(); }));
    subscriptions_.push_back(
        player_->processingStateStream().subscribe([this](ProcessingState state) {
            if (state == ProcessingState::completed)
                runDetached(onTrackCompleted(), logTag, QStringLiteral("track completion"));
        }));
    subscriptions_.push_back(player_->advanceStream().subscribe(
        [this](const SourceAdvance &advance) { onAdvance(advance); }));
    subscriptions_.push_back(player_->outputFailureStream().subscribe([this](quint64 failures) {
        if (failures > 0)
            onOutputFailure();
    }));
    subscriptions_.push_back(player_->positionStream().subscribe([this](std::chrono::microseconds) {
        // Only while playing: a report while paused (after a seek) must not
        // make the estimate run on.
        if (player_->playing() && !positionStopwatch_.isRunning())
            positionStopwatch_.start();
    }));
    subscriptions_.push_back(player_->playingStream().subscribe([this](bool playing) {
        if (playing)
            positionStopwatch_.start();
        else
            positionStopwatch_.stop();
        PlaybackState state = playbackState_.value();
        state.playing = playRequested_ || playing;
        state.updatePosition = player_->position();
        playbackState_.add(state);
    }));
}

OrvoAudioHandler::~OrvoAudioHandler()
{
    subscriptions_.clear();
    // The buttons may outlive the handler: drop the callbacks into it.
    taskbarButtons_->setButtons({});
}

std::unique_ptr<PositionStream> OrvoAudioHandler::positionStream()
{
    return std::make_unique<PositionStream>([this] { return estimatedPosition(); },
                                            positionInterval);
}

std::chrono::microseconds OrvoAudioHandler::estimatedPosition() const
{
    // While the engine reports no position (after a load or a seek, before it
    // plays) the estimate counts from the last load or seek target.
    const auto reported = player_->position();
    if (std::chrono::duration_cast<std::chrono::milliseconds>(reported).count() > 0)
        return reported;
    return positionOffset_ + positionStopwatch_.elapsed();
}

// ---- published state ----

PlaybackState OrvoAudioHandler::stateFor(const PlaybackEvent &event) const
{
    const bool playing = playRequested_ || player_->playing();
    PlaybackState state;
    state.controls = {MediaControl::skipToPrevious(),
                      playing ? MediaControl::pause() : MediaControl::play(), MediaControl::stop(),
                      MediaControl::skipToNext()};
    state.systemActions = {MediaAction::seek, MediaAction::seekForward, MediaAction::seekBackward};
    state.compactActionIndices = {0, 1, 3};
    state.processingState = mapped(event.processingState);
    state.playing = playing;
    state.updatePosition = event.updatePosition;
    state.bufferedPosition = player_->bufferedPosition();
    state.speed = player_->speed();
    state.queueIndex = playQueue_.currentIndex();
    return state;
}

void OrvoAudioHandler::publishPlaying(bool playing)
{
    PlaybackState state = playbackState_.value();
    state.playing = playing;
    playbackState_.add(state);
}

void OrvoAudioHandler::rebuildTaskbarButtons()
{
    const auto button = [this](const char *icon, const QString &tooltip,
                               QCoro::Task<> (OrvoAudioHandler::*action)(), const QString &name) {
        return TaskbarButton{QString::fromLatin1(icon), tooltip, [this, action, name] {
                                 runDetached((this->*action)(), logTag, name);
                             }};
    };
    // The middle button follows what the engine really does.
    const bool playing = player_->playing();
    taskbarButtons_->setButtons({
        button("assets/icons/prev.ico", QStringLiteral("Précédent"),
               &OrvoAudioHandler::skipToPrevious, QStringLiteral("skipToPrevious")),
        playing ? button("assets/icons/pause.ico", QStringLiteral("Pause"),
                         &OrvoAudioHandler::pause, QStringLiteral("pause"))
                : button("assets/icons/play.ico", QStringLiteral("Lecture"),
                         &OrvoAudioHandler::play, QStringLiteral("play")),
        button("assets/icons/next.ico", QStringLiteral("Suivant"), &OrvoAudioHandler::skipToNext,
               QStringLiteral("skipToNext")),
    });
}

// ---- the queue ----

bool OrvoAudioHandler::wraps() const
{
    return player_->loopMode() == LoopMode::all;
}

void OrvoAudioHandler::publishQueue()
{
    queue_.add(playQueue_.items());
    publishPlayingOrder();
}

void OrvoAudioHandler::publishPlayingOrder()
{
    effectiveQueue_.add(playQueue_.playingOrder());
}

// ---- queue editing ----

QCoro::Task<> OrvoAudioHandler::addQueueItem(MediaItem item)
{
    playQueue_.append(std::move(item), dependencies_.millisecondsSinceEpoch());
    publishQueue();
    if (playQueue_.size() == 1) {
        playQueue_.select(0);
        co_await _playCurrentIndex();
    } else {
        prepareNext();
    }
}

QCoro::Task<> OrvoAudioHandler::addQueueItems(QList<MediaItem> items)
{
    if (items.isEmpty())
        co_return;
    playQueue_.append(items, dependencies_.shuffle);
    publishQueue();
    prepareNext();
}

QCoro::Task<> OrvoAudioHandler::insertQueueItemNext(MediaItem item)
{
    playQueue_.insertNext(std::move(item));
    publishQueue();
    if (playQueue_.size() == 1) {
        playQueue_.select(0);
        co_await _playCurrentIndex();
    } else {
        prepareNext();
    }
}

QCoro::Task<> OrvoAudioHandler::removeQueueItemAt(int index)
{
    const PlayQueue::Removal removal = playQueue_.removeAt(index, wraps());
    if (removal == PlayQueue::Removal::ignored)
        co_return;
    publishQueue();
    switch (removal) {
    case PlayQueue::Removal::successorCurrent:
        // What followed the removed item in playing order plays in its place.
        co_await _playCurrentIndex();
        break;
    case PlayQueue::Removal::predecessorCurrent:
        // Nothing followed: playback ends as at the end of the queue and only
        // stops the engine, so that what is queued next plays on.
        co_await stopAtEndOfQueue();
        break;
    case PlayQueue::Removal::noneCurrent:
        supersedeLoads();
        co_await player_->stop();
        break;
    case PlayQueue::Removal::currentKept:
    case PlayQueue::Removal::ignored:
        prepareNext();
        break;
    }
}

QCoro::Task<> OrvoAudioHandler::removeQueueItemByMediaItem(MediaItem item)
{
    if (const auto index = playQueue_.firstIndexOf(item.id))
        co_await removeQueueItemAt(*index);
}

QCoro::Task<> OrvoAudioHandler::clearQueue()
{
    playQueue_.clear();
    publishQueue();
    consecutiveLoadFailures_ = 0;
    supersedeLoads();
    co_await player_->stop();
}

QCoro::Task<> OrvoAudioHandler::endSession()
{
    playRequested_ = false;
    publishPlaying(false);
    co_await clearQueue();
    mediaItem_.add(std::nullopt);
}

QCoro::Task<> OrvoAudioHandler::skipToQueueItem(int index)
{
    if (!playQueue_.select(index))
        co_return;
    co_await _playCurrentIndex();
}

QCoro::Task<> OrvoAudioHandler::skipToQueueItemByMediaItem(MediaItem item)
{
    if (const auto index = playQueue_.firstIndexOf(item.id))
        co_await skipToQueueItem(*index);
}

QCoro::Task<> OrvoAudioHandler::skipToNext()
{
    co_await moveToNext();
}

QCoro::Task<OrvoAudioHandler::LoadResult> OrvoAudioHandler::moveToNext()
{
    const int next = nextIndex();
    if (next == -1)
        co_return LoadResult::nothingToDo;
    playQueue_.select(next);
    co_return co_await _playCurrentIndex();
}

QCoro::Task<> OrvoAudioHandler::skipToPrevious()
{
    if (player_->position() > 3s) {
        co_await seek(0us);
        co_return;
    }
    const int previous = previousIndex();
    if (previous == -1) {
        co_await seek(0us);
        co_return;
    }
    playQueue_.select(previous);
    co_await _playCurrentIndex();
}

QCoro::Task<> OrvoAudioHandler::setShuffleMode(AudioServiceShuffleMode mode)
{
    if (!playQueue_.setShuffled(mode == AudioServiceShuffleMode::all, dependencies_.shuffle))
        co_return;
    publishPlayingOrder();
    prepareNext();
}

void OrvoAudioHandler::reshuffleStartingWith(int index)
{
    if (!playQueue_.reshuffleStartingWith(index, dependencies_.shuffle))
        return;
    publishPlayingOrder();
    prepareNext();
}

QCoro::Task<> OrvoAudioHandler::setRepeatMode(AudioServiceRepeatMode mode)
{
    const LoopMode loopMode = mode == AudioServiceRepeatMode::none  ? LoopMode::off
                              : mode == AudioServiceRepeatMode::one ? LoopMode::one
                                                                    : LoopMode::all;
    co_await player_->setLoopMode(loopMode);
    // Wrapping or not changes what follows the last item.
    prepareNext();
}

QCoro::Task<> OrvoAudioHandler::restoreQueue(QList<MediaItem> items, int currentIndex, bool shuffle,
                                             QList<int> shuffleOrder,
                                             std::chrono::microseconds position)
{
    if (items.isEmpty())
        co_return;
    playRequested_ = false;
    publishPlaying(false);
    playQueue_.restore(std::move(items), currentIndex, shuffle, shuffleOrder,
                       dependencies_.shuffle);
    publishQueue();
    const LoadResult loaded = co_await _playCurrentIndex();
    if (loaded == LoadResult::loaded && position > 0us)
        co_await seek(position);
}

// ---- loading and completion ----

quint64 OrvoAudioHandler::supersedeLoads()
{
    loadStage_ = LoadStage::none;
    seekOnLoad_ = {};
    return ++loadStamp_;
}

QCoro::Task<OrvoAudioHandler::LoadResult> OrvoAudioHandler::_playCurrentIndex()
{
    const int current = playQueue_.currentIndex();
    if (current < 0 || current >= playQueue_.size())
        co_return LoadResult::nothingToDo;
    // From here on this is the newest load; an older one still awaiting the
    // engine does nothing more once it resumes.
    const quint64 stamp = supersedeLoads();
    const auto superseded = [this, stamp] { return stamp != loadStamp_; };
    const MediaItem item = playQueue_.items().at(current);
    mediaItem_.add(item);
    const QVariant url = item.extras.value(QStringLiteral("url"));
    if (!url.isValid())
        co_return LoadResult::nothingToDo;
    positionOffset_ = {};
    loadStage_ = LoadStage::preparing;
    std::optional<QString> failure;
    try {
        positionStopwatch_.reset();
        if (playRequested_)
            publishPlaying(true);
        co_await player_->pause();
        if (superseded())
            co_return LoadResult::nothingToDo;
        const QUrl uri(url.toString(), QUrl::StrictMode);
        if (!uri.isValid())
            throw std::invalid_argument("Invalid URI: " + uri.errorString().toStdString());
        // Built apart from the await: GCC 12 mishandles temporaries inside
        // an awaited expression.
        AudioSource source{uri, tagsOf(item)};
        const auto initialPosition = seekOnLoad_;
        loadStage_ = LoadStage::opening;
        try {
            co_await player_->setAudioSource(std::move(source), initialPosition);
        } catch (const std::exception &error) {
            // The item stays current: the listener sees why, and may skip.
            if (!superseded()) {
                logPlaybackWarning(QStringLiteral("[AudioHandler] setAudioSource ERROR: ") +
                                   textOf(error));
                SnackBarHelper::_showSnackBar(QStringLiteral("Erreur de lecture: ") +
                                              redactToken(textOf(error)));
            }
        }
        if (superseded())
            co_return LoadResult::nothingToDo;
        loadStage_ = LoadStage::none;
        // Read now, not when the load began: a pause meanwhile holds.
        if (playRequested_)
            co_await player_->play();
    } catch (const std::exception &error) {
        failure = textOf(error);
    }
    if (superseded())
        co_return LoadResult::nothingToDo;
    loadStage_ = LoadStage::none;
    if (!failure) {
        consecutiveLoadFailures_ = 0;
        prepareNext();
        co_return LoadResult::loaded;
    }
    logPlaybackWarning(QStringLiteral("[AudioHandler] _playCurrentIndex ERROR: ") + *failure);
    // With repeat all, items that all fail would be skipped round for ever:
    // after one full pass without a success, stop.
    if (++consecutiveLoadFailures_ >= playQueue_.size()) {
        consecutiveLoadFailures_ = 0;
        co_await player_->stop();
        co_return LoadResult::gaveUp;
    }
    co_return co_await moveToNext();
}

QCoro::Task<> OrvoAudioHandler::onTrackCompleted()
{
    // The end of a track that a load in progress is replacing: that load
    // decides what plays.
    if (loadStage_ != LoadStage::none)
        co_return;
    if (player_->loopMode() == LoopMode::one) {
        co_await seek(0us);
        if (playRequested_)
            co_await player_->play();
        co_return;
    }
    const int next = nextIndex();
    if (next == -1) {
        co_await stopAtEndOfQueue();
        co_return;
    }
    playQueue_.select(next);
    // Only the newest load goes on to play, and only while playback is wanted.
    const LoadResult loaded = co_await _playCurrentIndex();
    if (loaded == LoadResult::loaded && playRequested_)
        co_await player_->play();
}

void OrvoAudioHandler::prepareNext()
{
    if (loadStage_ != LoadStage::none)
        return;
    std::optional<AudioSource> next;
    const int index = nextIndex();
    // Only an item the engine could follow: it holds the current one.
    if (index != -1 && player_->processingState() != ProcessingState::idle) {
        const MediaItem &item = playQueue_.items().at(index);
        const QUrl uri(item.extras.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        if (uri.isValid() && !uri.isEmpty())
            next = AudioSource{uri, tagsOf(item)};
    }
    preparedIndex_ = next ? index : -1;
    // The same source at another index (the queue moved around it) needs
    // nothing more from the engine.
    if (player_->nextSource() == next)
        return;
    runDetached(player_->setNextAudioSource(std::move(next)), logTag,
                QStringLiteral("prepare next"));
}

void OrvoAudioHandler::onAdvance(const SourceAdvance &advance)
{
    if (advance.count == 0)
        return;
    if (advance.count == advancesSeen_) {
        // The item moved to could not be opened: loading it the usual way
        // fails the usual way (the listener is told, the failure counts).
        if (!advance.failure.isEmpty() && loadStage_ == LoadStage::none)
            runDetached(reloadCurrent(), logTag, QStringLiteral("load"));
        return;
    }
    advancesSeen_ = advance.count;
    // A load under way replaces whatever the engine moved to.
    if (loadStage_ != LoadStage::none)
        return;
    const int index = std::exchange(preparedIndex_, -1);
    if (!playQueue_.select(index)) {
        // The queue changed under the move: what plays is decided anew.
        runDetached(onTrackCompleted(), logTag, QStringLiteral("track completion"));
        return;
    }
    // As at the end of a track followed by a load, without the load.
    positionOffset_ = {};
    positionStopwatch_.reset();
    mediaItem_.add(playQueue_.items().at(index));
    playbackState_.add(stateFor(player_->playbackEvent()));
    prepareNext();
}

QCoro::Task<> OrvoAudioHandler::reloadCurrent()
{
    co_await _playCurrentIndex();
}

void OrvoAudioHandler::onOutputFailure()
{
    // Nothing can be heard: the controls offer play, which opens the device
    // again. The item stays current.
    playRequested_ = false;
    publishPlaying(false);
    logPlaybackWarning(QStringLiteral("[AudioHandler] No audio output device"));
    SnackBarHelper::_showSnackBar(QStringLiteral("No audio output device"));
}

QCoro::Task<> OrvoAudioHandler::stopAtEndOfQueue()
{
    // Nothing is left to play: the controls must offer play again.
    playRequested_ = false;
    publishPlaying(false);
    supersedeLoads();
    co_await player_->stop();
}

// ---- transport ----

QCoro::Task<> OrvoAudioHandler::play()
{
    playRequested_ = true;
    publishPlaying(true);
    // The engine holds nothing after the end of the queue or a stop: the
    // current item is loaded again. Without one there is nothing to start
    // yet; the next item made current starts, since playback is now wanted.
    if (loadStage_ != LoadStage::none || player_->processingState() != ProcessingState::idle)
        co_await player_->play();
    else if (playQueue_.currentIndex() >= 0)
        co_await _playCurrentIndex();
}

QCoro::Task<> OrvoAudioHandler::pause()
{
    playRequested_ = false;
    publishPlaying(false);
    co_await player_->pause();
}

QCoro::Task<> OrvoAudioHandler::seek(std::chrono::microseconds position)
{
    positionOffset_ = position;
    positionStopwatch_.reset();
    if (player_->playing())
        positionStopwatch_.start();
    // The engine still holds the outgoing track: the seek is kept for the
    // item being loaded.
    if (loadStage_ == LoadStage::preparing)
        seekOnLoad_ = position;
    else
        co_await player_->seek(position);
    seeks_.add(position);
}

QCoro::Task<> OrvoAudioHandler::setVolume(double volume)
{
    co_await player_->setVolume(volume);
}

QCoro::Task<> OrvoAudioHandler::setSoundSettings(SoundSettings settings)
{
    co_await player_->setSoundSettings(std::move(settings));
}

} // namespace orvo
