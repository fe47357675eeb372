#include "features/player/data/orvo_audio_handler.h"

#include "core/async/detached.h"
#include "core/platform/taskbar_buttons.h"
#include "core/utils/snack_bar_helper.h"
#include "core/utils/token_redaction.h"
#include "features/player/data/mpv_audio_engine.h"

#include <QDateTime>
#include <QDebug>
#include <QRandomGenerator>

#include <algorithm>
#include <exception>
#include <numeric>

namespace orvo {

using namespace std::chrono_literals;

namespace {

constexpr auto positionInterval = 200ms;

void logLine(const QString &line)
{
    qWarning().noquote() << redactToken(line);
}

QString textOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// Runs an operation nobody awaits (engine callbacks, taskbar presses).
void runDetached(QCoro::Task<> operation, QString name)
{
    orvo::runDetached(std::move(operation), QStringLiteral("AudioHandler"), std::move(name));
}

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
    qInfo().noquote() << "[AudioHandler] _init starting...";
    subscriptions_.push_back(player_->playbackEventStream().subscribe(
        [this](const PlaybackEvent &event) { playbackState_.add(stateFor(event)); }));
    subscriptions_.push_back(
        player_->playingStream().subscribe([this](bool) { rebuildTaskbarButtons(); }));
    subscriptions_.push_back(
        player_->processingStateStream().subscribe([this](ProcessingState state) {
            if (state == ProcessingState::completed)
                runDetached(onTrackCompleted(), QStringLiteral("track completion"));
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
    state.queueIndex = currentIndex_;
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
        return TaskbarButton{QString::fromLatin1(icon), tooltip,
                             [this, action, name] { runDetached((this->*action)(), name); }};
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

// ---- playing order ----

int OrvoAudioHandler::stepInPlayingOrder(int from, int step) const
{
    const int length = shuffleEnabled_ ? static_cast<int>(shuffleIndices_.size()) : queueLength();
    const int position = shuffleEnabled_ ? static_cast<int>(shuffleIndices_.indexOf(from)) : from;
    const auto indexAt = [this](int at) { return shuffleEnabled_ ? shuffleIndices_.at(at) : at; };
    // An index missing from the shuffle order has no neighbours in it; in
    // insertion order "nothing current" (-1) sits just before the first item.
    const bool placed = !shuffleEnabled_ || position != -1;
    const int target = position + step;
    if (placed && target >= 0 && target < length)
        return indexAt(target);
    if (player_->loopMode() != LoopMode::all || length == 0)
        return -1;
    return indexAt(step > 0 ? 0 : length - 1);
}

int OrvoAudioHandler::neighbourOfRemoved(int index, int step) const
{
    const int neighbour = stepInPlayingOrder(index, step);
    if (neighbour == -1 || neighbour == index)
        return -1;
    return neighbour > index ? neighbour - 1 : neighbour;
}

void OrvoAudioHandler::regenerateShuffle(int length, int keepFirst)
{
    shuffleIndices_.resize(length);
    std::iota(shuffleIndices_.begin(), shuffleIndices_.end(), 0);
    if (keepFirst >= 0 && keepFirst < length) {
        shuffleIndices_.removeOne(keepFirst);
        dependencies_.shuffle(shuffleIndices_);
        shuffleIndices_.prepend(keepFirst);
    } else {
        dependencies_.shuffle(shuffleIndices_);
    }
}

void OrvoAudioHandler::recomputeEffectiveQueue()
{
    const QList<MediaItem> &queue = queue_.value();
    if (queue.isEmpty()) {
        effectiveQueue_.add({});
        return;
    }
    if (!shuffleEnabled_ || shuffleIndices_.size() != queue.size()) {
        effectiveQueue_.add(queue);
        return;
    }
    QList<MediaItem> ordered;
    ordered.reserve(queue.size());
    for (int index : shuffleIndices_)
        ordered.append(queue.at(index));
    effectiveQueue_.add(ordered);
}

std::optional<int> OrvoAudioHandler::firstIndexOf(const MediaItem &item) const
{
    const QList<MediaItem> &queue = queue_.value();
    for (int i = 0; i < queue.size(); ++i) {
        if (queue.at(i).id == item.id)
            return i;
    }
    return std::nullopt;
}

// ---- queue editing ----

QCoro::Task<> OrvoAudioHandler::addQueueItem(MediaItem item)
{
    QList<MediaItem> queue = queue_.value();
    const int added = static_cast<int>(queue.size());
    queue.append(std::move(item));
    shuffleIndices_.append(added);
    if (shuffleEnabled_) {
        // Somewhere after the current item, so that it is still to come; the
        // clock picks the place among those positions.
        shuffleIndices_.removeLast();
        const int first = static_cast<int>(shuffleIndices_.indexOf(currentIndex_)) + 1;
        const qint64 positions = shuffleIndices_.size() + 1 - first;
        const qint64 offset =
            ((dependencies_.millisecondsSinceEpoch() % positions) + positions) % positions;
        shuffleIndices_.insert(first + offset, added);
    }
    queue_.add(queue);
    recomputeEffectiveQueue();
    if (queue.size() == 1) {
        currentIndex_ = 0;
        co_await _playCurrentIndex();
    } else {
        prepareNext();
    }
}

QCoro::Task<> OrvoAudioHandler::addQueueItems(QList<MediaItem> items)
{
    if (items.isEmpty())
        co_return;
    QList<MediaItem> queue = queue_.value();
    const int first = static_cast<int>(queue.size());
    queue.append(items);
    if (shuffleEnabled_ && currentIndex_ != -1) {
        // Once something plays, the new block is shuffled on its own and
        // follows the order already set: reshuffling everything would play
        // again what was heard and put the rest behind the new tracks.
        QList<int> added(items.size());
        std::iota(added.begin(), added.end(), first);
        dependencies_.shuffle(added);
        shuffleIndices_.append(added);
    } else {
        for (int i = 0; i < items.size(); ++i)
            shuffleIndices_.append(first + i);
        if (shuffleEnabled_)
            regenerateShuffle(static_cast<int>(queue.size()), currentIndex_);
    }
    queue_.add(queue);
    recomputeEffectiveQueue();
    prepareNext();
}

QCoro::Task<> OrvoAudioHandler::insertQueueItemNext(MediaItem item)
{
    QList<MediaItem> queue = queue_.value();
    // In insertion order it follows the current item too, so that turning
    // shuffle off later keeps it next.
    const int inserted = currentIndex_ + 1;
    queue.insert(inserted, std::move(item));
    if (shuffleEnabled_) {
        for (int &value : shuffleIndices_) {
            if (value >= inserted)
                ++value;
        }
        const int current = static_cast<int>(shuffleIndices_.indexOf(currentIndex_));
        shuffleIndices_.insert(current + 1, inserted);
    } else {
        shuffleIndices_.resize(queue.size());
        std::iota(shuffleIndices_.begin(), shuffleIndices_.end(), 0);
    }
    queue_.add(queue);
    recomputeEffectiveQueue();
    if (queue.size() == 1) {
        currentIndex_ = 0;
        co_await _playCurrentIndex();
    } else {
        prepareNext();
    }
}

QCoro::Task<> OrvoAudioHandler::removeQueueItemAt(int index)
{
    QList<MediaItem> queue = queue_.value();
    if (index < 0 || index >= queue.size())
        co_return;
    const bool removesCurrent = index == currentIndex_;
    const int successor = removesCurrent ? neighbourOfRemoved(index, 1) : -1;
    const int predecessor = removesCurrent ? neighbourOfRemoved(index, -1) : -1;
    queue.removeAt(index);
    shuffleIndices_.removeOne(index);
    for (int &value : shuffleIndices_) {
        if (value > index)
            --value;
    }
    queue_.add(queue);
    recomputeEffectiveQueue();
    if (removesCurrent) {
        // What followed the removed item in playing order plays in its place.
        // With nothing to follow, playback ends as at the end of the queue and
        // the item before stays current, so that Previous and Play still have
        // something to act on. An emptied queue only stops the engine: what
        // is queued next plays on.
        if (successor != -1) {
            currentIndex_ = successor;
            co_await _playCurrentIndex();
        } else if (predecessor != -1) {
            currentIndex_ = predecessor;
            co_await stopAtEndOfQueue();
        } else {
            currentIndex_ = -1;
            supersedeLoads();
            co_await player_->stop();
        }
    } else {
        if (index < currentIndex_)
            --currentIndex_;
        prepareNext();
    }
}

QCoro::Task<> OrvoAudioHandler::removeQueueItemByMediaItem(MediaItem item)
{
    if (const auto index = firstIndexOf(item))
        co_await removeQueueItemAt(*index);
}

QCoro::Task<> OrvoAudioHandler::clearQueue()
{
    queue_.add({});
    shuffleIndices_.clear();
    effectiveQueue_.add({});
    currentIndex_ = -1;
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
    if (index < 0 || index >= queueLength())
        co_return;
    currentIndex_ = index;
    co_await _playCurrentIndex();
}

QCoro::Task<> OrvoAudioHandler::skipToQueueItemByMediaItem(MediaItem item)
{
    if (const auto index = firstIndexOf(item))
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
    currentIndex_ = next;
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
    currentIndex_ = previous;
    co_await _playCurrentIndex();
}

QCoro::Task<> OrvoAudioHandler::setShuffleMode(AudioServiceShuffleMode mode)
{
    const bool enabled = mode == AudioServiceShuffleMode::all;
    if (enabled == shuffleEnabled_)
        co_return;
    shuffleEnabled_ = enabled;
    if (enabled) {
        regenerateShuffle(queueLength(), currentIndex_);
    } else {
        shuffleIndices_.resize(queueLength());
        std::iota(shuffleIndices_.begin(), shuffleIndices_.end(), 0);
    }
    recomputeEffectiveQueue();
    prepareNext();
}

void OrvoAudioHandler::reshuffleStartingWith(int index)
{
    if (!shuffleEnabled_ || index < 0 || index >= queueLength())
        return;
    regenerateShuffle(queueLength(), index);
    recomputeEffectiveQueue();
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
    const int length = static_cast<int>(items.size());
    playRequested_ = false;
    publishPlaying(false);
    queue_.add(std::move(items));
    currentIndex_ = std::clamp(currentIndex, 0, length - 1);
    shuffleEnabled_ = shuffle;
    QList<int> sorted = shuffleOrder;
    std::sort(sorted.begin(), sorted.end());
    QList<int> identity(length);
    std::iota(identity.begin(), identity.end(), 0);
    if (!shuffle)
        shuffleIndices_ = identity;
    else if (sorted == identity)
        shuffleIndices_ = shuffleOrder;
    else
        regenerateShuffle(length, currentIndex_);
    recomputeEffectiveQueue();
    if (co_await _playCurrentIndex() == LoadResult::loaded && position > 0us)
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
    const QList<MediaItem> queue = queue_.value();
    if (currentIndex_ < 0 || currentIndex_ >= queue.size())
        co_return LoadResult::nothingToDo;
    // From here on this is the newest load; an older one still awaiting the
    // engine does nothing more once it resumes.
    const quint64 stamp = supersedeLoads();
    const auto superseded = [this, stamp] { return stamp != loadStamp_; };
    const MediaItem item = queue.at(currentIndex_);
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
                logLine(QStringLiteral("[AudioHandler] setAudioSource ERROR: ") + textOf(error));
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
    logLine(QStringLiteral("[AudioHandler] _playCurrentIndex ERROR: ") + *failure);
    // With repeat all, items that all fail would be skipped round for ever:
    // after one full pass without a success, stop.
    if (++consecutiveLoadFailures_ >= queueLength()) {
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
    currentIndex_ = next;
    // Only the newest load goes on to play, and only while playback is wanted.
    if (co_await _playCurrentIndex() == LoadResult::loaded && playRequested_)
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
        const MediaItem &item = queue_.value().at(index);
        const QUrl uri(item.extras.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        if (uri.isValid() && !uri.isEmpty())
            next = AudioSource{uri, tagsOf(item)};
    }
    preparedIndex_ = next ? index : -1;
    // The same source at another index (the queue moved around it) needs
    // nothing more from the engine.
    if (player_->nextSource() == next)
        return;
    runDetached(player_->setNextAudioSource(std::move(next)), QStringLiteral("prepare next"));
}

void OrvoAudioHandler::onAdvance(const SourceAdvance &advance)
{
    if (advance.count == 0)
        return;
    if (advance.count == advancesSeen_) {
        // The item moved to could not be opened: loading it the usual way
        // fails the usual way (the listener is told, the failure counts).
        if (!advance.failure.isEmpty() && loadStage_ == LoadStage::none)
            runDetached(reloadCurrent(), QStringLiteral("load"));
        return;
    }
    advancesSeen_ = advance.count;
    // A load under way replaces whatever the engine moved to.
    if (loadStage_ != LoadStage::none)
        return;
    const int index = std::exchange(preparedIndex_, -1);
    if (index < 0 || index >= queueLength()) {
        // The queue changed under the move: what plays is decided anew.
        runDetached(onTrackCompleted(), QStringLiteral("track completion"));
        return;
    }
    // As at the end of a track followed by a load, without the load.
    currentIndex_ = index;
    positionOffset_ = {};
    positionStopwatch_.reset();
    mediaItem_.add(queue_.value().at(index));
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
    logLine(QStringLiteral("[AudioHandler] No audio output device"));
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
    else if (currentIndex_ >= 0 && currentIndex_ < queueLength())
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
