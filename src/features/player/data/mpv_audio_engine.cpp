#include "features/player/data/mpv_audio_engine.h"

#include "core/async/async_event.h"
#include "core/utils/log_categories.h"
#include "core/utils/token_redaction.h"

#include <QDebug>
#include <QThreadPool>

#include <mpv/client.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace orvo {

namespace {

// Ids of the observed properties (the reply_userdata of their change events).
enum Property : std::uint64_t {
    TimePos = 1,
    Pause,
    EofReached,
    PausedForCache,
    CacheState,
    Speed,
    Volume,
    Duration,
    Metadata,
};

std::chrono::microseconds fromSeconds(double seconds)
{
    return std::chrono::microseconds(std::llround(std::max(0.0, seconds) * 1e6));
}

std::optional<double> doubleValue(const mpv_event_property &property)
{
    if (property.format != MPV_FORMAT_DOUBLE || !property.data)
        return std::nullopt;
    return *static_cast<const double *>(property.data);
}

bool flagValue(const mpv_event_property &property)
{
    return property.format == MPV_FORMAT_FLAG && property.data &&
           *static_cast<const int *>(property.data) != 0;
}

const mpv_node *mapEntry(const mpv_node &node, const char *key)
{
    if (node.format != MPV_FORMAT_NODE_MAP || !node.u.list)
        return nullptr;
    for (int i = 0; i < node.u.list->num; ++i) {
        if (std::strcmp(node.u.list->keys[i], key) == 0)
            return &node.u.list->values[i];
    }
    return nullptr;
}

} // namespace

struct MpvAudioEngine::Pending {
    bool done = false;
    QString error;
    AsyncEvent settled;

    void settle(const QString &failure = {})
    {
        if (done)
            return;
        done = true;
        error = failure;
        settled.fire();
    }
};

// Touches nothing but the replies, so it is safe to resume after the engine
// is gone.
QCoro::Task<> MpvAudioEngine::awaitReplies(std::vector<std::shared_ptr<Pending>> replies)
{
    for (const auto &pending : replies) {
        if (!pending->done)
            co_await pending->settled;
    }
    for (const auto &pending : replies) {
        if (!pending->error.isEmpty())
            throw AudioEngineError(pending->error.toStdString());
    }
}

// The engine may go while its player is being created (the program closes
// at once): whichever of the two comes second destroys what the worker made.
struct MpvAudioEngine::Start {
    std::mutex mutex;
    bool abandoned = false; // the engine is gone
    bool done = false;      // the worker is done; creation waits for the engine
    Creation creation;
};

MpvAudioEngine::MpvAudioEngine(const QString &audioOutput, LibraryLoader loadLibrary)
    : audioOutput_(audioOutput), loadLibrary_(std::move(loadLibrary))
{
    // libmpv reads and writes numbers in the C locale only.
    std::setlocale(LC_NUMERIC, "C");
    connect(this, &MpvAudioEngine::wakeUp, this, &MpvAudioEngine::drainEvents,
            Qt::QueuedConnection);
}

// Callers still awaiting a reply are abandoned rather than resumed: whoever
// awaits this engine is being torn down with it.
MpvAudioEngine::~MpvAudioEngine()
{
    if (start_) {
        const std::lock_guard lock(start_->mutex);
        start_->abandoned = true;
        if (start_->done && start_->creation.handle)
            start_->creation.library->terminateDestroy(start_->creation.handle);
    }
    if (mpv_)
        library_->setWakeupCallback(mpv_.get(), nullptr, nullptr);
}

MpvAudioEngine::Creation MpvAudioEngine::createPlayer(const LibraryLoader &loadLibrary,
                                                      const QString &audioOutput,
                                                      const Settings &settings)
{
    Creation creation;
    creation.settings = settings;
    try {
        creation.library = loadLibrary();
    } catch (const AudioEngineError &error) {
        creation.error = QString::fromUtf8(error.what());
        return creation;
    }
    const MpvLibrary &mpv = *creation.library;
    std::unique_ptr<mpv_handle, void (*)(mpv_handle *)> handle(mpv.create(), mpv.terminateDestroy);
    if (!handle) {
        creation.error = QStringLiteral("could not create the libmpv player");
        return creation;
    }
    const auto error = [&](const QString &what, int code) {
        creation.error = what + QStringLiteral(": ") + QString::fromUtf8(mpv.errorString(code));
    };
    // Audio only, no scripts or external programs, and a player that stays
    // alive without a file. At the end of a file it keeps the file open and
    // does not pause, so the queue owner sees "completed" and decides. A next
    // file in the playlist is opened ahead and joined to the current one with
    // no gap in the output.
    std::vector<std::pair<const char *, QByteArray>> options{
        {"vid", "no"},
        {"audio-display", "no"},
        {"ytdl", "no"},
        {"load-scripts", "no"},
        {"input-default-bindings", "no"},
        {"idle", "yes"},
        {"keep-open", "yes"},
        {"keep-open-pause", "no"},
        {"pause", settings.paused ? "yes" : "no"},
        {"volume", QByteArray::number(settings.volume * 100.0, 'f', 3)},
        {"loop-file", settings.loopMode == LoopMode::one ? "inf" : "no"},
        {"gapless-audio", "yes"},
        {"prefetch-playlist", "yes"},
        // A streamed file is otherwise read ahead into memory whole, up to
        // 150 MiB, and kept behind up to 50: a hi-res track held some
        // 100 MB. 16 MiB ahead is still half a minute of 24-bit 96 kHz.
        {"demuxer-max-bytes", "16MiB"},
        {"demuxer-max-back-bytes", "16MiB"},
        {"replaygain", settings.sound.replaygain},
        {"replaygain-preamp", settings.sound.replaygainPreamp},
        {"replaygain-clip", "yes"},
        {"af", settings.sound.af},
    };
    if (!audioOutput.isEmpty())
        options.emplace_back("ao", audioOutput.toUtf8());
    for (const auto &[name, value] : options) {
        if (const int code = mpv.setOptionString(handle.get(), name, value.constData()); code < 0) {
            error(QStringLiteral("libmpv option %1=%2")
                      .arg(QString::fromUtf8(name), QString::fromUtf8(value)),
                  code);
            return creation;
        }
    }
    // The scripts libmpv carries inside (the statistics overlay, the
    // console, automatic profiles) are off too: each ran a Lua interpreter
    // on a thread of its own, about 4 MB for nothing a player without a
    // screen can show. Not every libmpv knows every one of them.
    for (const char *builtIn : {"load-stats-overlay", "load-osd-console", "load-auto-profiles"}) {
        if (const int code = mpv.setOptionString(handle.get(), builtIn, "no");
            code < 0 && code != MPV_ERROR_OPTION_NOT_FOUND) {
            error(QStringLiteral("libmpv option %1=no").arg(QString::fromUtf8(builtIn)), code);
            return creation;
        }
    }
    if (const int code = mpv.initialize(handle.get()); code < 0) {
        error(QStringLiteral("could not start the libmpv player"), code);
        return creation;
    }
    creation.handle = handle.release();
    return creation;
}

void MpvAudioEngine::startPlayer()
{
    if (mpv_ || start_)
        return;
    start_ = std::make_shared<Start>();
    const Settings settings{snapshot().volume, loopMode(), paused_,
                            mpvSoundOptions(soundSettings(), gainTags_)};
    QThreadPool::globalInstance()->start(
        [start = start_, engine = this, load = loadLibrary_, output = audioOutput_, settings] {
            Creation creation = createPlayer(load, output, settings);
            const std::lock_guard lock(start->mutex);
            if (start->abandoned) {
                if (creation.handle)
                    creation.library->terminateDestroy(creation.handle);
                return;
            }
            start->creation = std::move(creation);
            start->done = true;
            // Under the lock the engine is still whole: its destructor takes the
            // lock first, and a call still queued when it goes is dropped.
            QMetaObject::invokeMethod(engine, &MpvAudioEngine::playerStarted, Qt::QueuedConnection);
        });
}

void MpvAudioEngine::playerStarted()
{
    Creation creation;
    {
        const std::lock_guard lock(start_->mutex);
        creation = std::exchange(start_->creation, {});
    }
    start_.reset();
    if (creation.handle) {
        adoptPlayer(creation);
        openWaitingSource();
        return;
    }
    // Nothing opens without a player; the next source tries again.
    if (load_.phase == LoadPhase::opening)
        settleOpening(LoadPhase::failed, creation.error);
    publish(snapshot());
}

void MpvAudioEngine::adoptPlayer(const Creation &creation)
{
    library_ = creation.library;
    mpv_ = {creation.handle, library_->terminateDestroy};
    // What changed while the player was being created; sent before anything opens.
    if (snapshot().volume != creation.settings.volume)
        setDouble("volume", snapshot().volume * 100.0);
    if (loopMode() != creation.settings.loopMode)
        setText("loop-file", loopMode() == LoopMode::one ? "inf" : "no");
    if (paused_ != creation.settings.paused)
        setFlag("pause", paused_);
    appliedSound_ = creation.settings.sound;
    applySound();

    library_->requestLogMessages(mpv_.get(), "error");
    library_->observeProperty(mpv_.get(), TimePos, "time-pos", MPV_FORMAT_DOUBLE);
    library_->observeProperty(mpv_.get(), Pause, "pause", MPV_FORMAT_FLAG);
    library_->observeProperty(mpv_.get(), EofReached, "eof-reached", MPV_FORMAT_FLAG);
    library_->observeProperty(mpv_.get(), PausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    library_->observeProperty(mpv_.get(), CacheState, "demuxer-cache-state", MPV_FORMAT_NODE);
    library_->observeProperty(mpv_.get(), Speed, "speed", MPV_FORMAT_DOUBLE);
    library_->observeProperty(mpv_.get(), Volume, "volume", MPV_FORMAT_DOUBLE);
    library_->observeProperty(mpv_.get(), Duration, "duration", MPV_FORMAT_DOUBLE);
    library_->observeProperty(mpv_.get(), Metadata, "metadata", MPV_FORMAT_NODE);
    library_->setWakeupCallback(mpv_.get(), &MpvAudioEngine::onWakeUp, this);
}

void MpvAudioEngine::openWaitingSource()
{
    const QByteArray address = std::exchange(waitingAddress_, {});
    if (load_.phase == LoadPhase::opening && load_.caller) {
        sendCommand({"loadfile", address.constData(), "replace"}, load_.caller);
        appendNextSource();
    }
}

QString MpvAudioEngine::errorText(int error) const
{
    return QString::fromUtf8(library_->errorString(error));
}

void MpvAudioEngine::onWakeUp(void *self)
{
    // Runs on a libmpv thread: only queue one drain onto the engine's thread.
    auto *engine = static_cast<MpvAudioEngine *>(self);
    if (!engine->wakeUpQueued_.exchange(true))
        emit engine->wakeUp();
}

void MpvAudioEngine::drainEvents()
{
    wakeUpQueued_.store(false);
    Snapshot next = snapshot();
    bool discontinuity = false;
    outputFailed_ = false;
    while (true) {
        const mpv_event *event = library_->waitEvent(mpv_.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event, next, discontinuity);
    }
    publish(next, discontinuity);
    // Told once the closed source is published, so a listener reads it.
    if (outputFailed_)
        reportOutputFailure();
    for (; advances_ > 0; --advances_)
        reportAdvance();
    if (const auto failure = std::exchange(advanceFailure_, std::nullopt))
        reportAdvanceFailure(*failure);
}

void MpvAudioEngine::handleEvent(const mpv_event &event, Snapshot &next, bool &discontinuity)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        handleProperty(event.reply_userdata, *static_cast<const mpv_event_property *>(event.data),
                       next);
        break;
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY:
        handleReply(event.reply_userdata, event.error, event);
        break;
    case MPV_EVENT_START_FILE:
        // What was reported about the previous file no longer holds.
        startedEntry_ = static_cast<const mpv_event_start_file *>(event.data)->playlist_entry_id;
        eofReached_ = false;
        pausedForCache_ = false;
        entryStarted(startedEntry_);
        break;
    case MPV_EVENT_FILE_LOADED:
        entryOutcome({startedEntry_, LoadPhase::open, {}});
        break;
    case MPV_EVENT_END_FILE: {
        // Stopped or replaced before it opened: the caller is not told of a
        // failure, only a source that could not be opened is one.
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        // With no device libmpv opens the file, then ends it for want of an
        // output: nothing is wrong with the source, and it is told apart.
        const bool noOutput =
            end->reason == MPV_END_FILE_REASON_ERROR && end->error == MPV_ERROR_AO_INIT_FAILED;
        outputFailed_ = outputFailed_ || noOutput;
        // The current file played to its end and the next one follows: the
        // source stays open until the next one takes its place.
        if (end->reason == MPV_END_FILE_REASON_EOF && nextEntry_ != -1 &&
            end->playlist_entry_id == load_.entry)
            break;
        if (end->reason == MPV_END_FILE_REASON_ERROR && !noOutput)
            entryOutcome({end->playlist_entry_id, LoadPhase::failed, errorText(end->error)});
        else
            entryOutcome({end->playlist_entry_id, LoadPhase::idle, {}});
        break;
    }
    case MPV_EVENT_SEEK:
    case MPV_EVENT_PLAYBACK_RESTART:
        discontinuity = true;
        break;
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *message = static_cast<const mpv_event_log_message *>(event.data);
        qCWarning(playbackLog).noquote()
            << "[AudioEngine]"
            << redactToken(QString::fromUtf8(message->prefix) + QStringLiteral(": ") +
                           QString::fromUtf8(message->text).trimmed());
        break;
    }
    default:
        break;
    }
}

void MpvAudioEngine::handleProperty(std::uint64_t id, const mpv_event_property &property,
                                    Snapshot &next)
{
    switch (id) {
    case TimePos:
        next.position = fromSeconds(doubleValue(property).value_or(0.0));
        break;
    case Pause:
        paused_ = flagValue(property);
        break;
    case EofReached:
        eofReached_ = flagValue(property);
        break;
    case PausedForCache:
        pausedForCache_ = flagValue(property);
        break;
    case CacheState: {
        const mpv_node *end =
            property.format == MPV_FORMAT_NODE && property.data
                ? mapEntry(*static_cast<const mpv_node *>(property.data), "cache-end")
                : nullptr;
        next.bufferedPosition = end && end->format == MPV_FORMAT_DOUBLE
                                    ? fromSeconds(end->u.double_)
                                    : std::chrono::microseconds{0};
        break;
    }
    case Speed:
        next.speed = doubleValue(property).value_or(1.0);
        break;
    case Volume:
        next.volume = doubleValue(property).value_or(100.0) / 100.0;
        break;
    case Duration: {
        const auto seconds = doubleValue(property);
        next.duration = seconds ? std::optional(fromSeconds(*seconds)) : std::nullopt;
        break;
    }
    case Metadata: {
        bool tagged = false;
        const auto *node = property.format == MPV_FORMAT_NODE
                               ? static_cast<const mpv_node *>(property.data)
                               : nullptr;
        if (node && node->format == MPV_FORMAT_NODE_MAP && node->u.list) {
            for (int i = 0; i < node->u.list->num && !tagged; ++i) {
                const QByteArray key = QByteArray(node->u.list->keys[i]).toLower();
                tagged = key.startsWith("replaygain_") || key.startsWith("r128_");
            }
        }
        if (tagged != gainTags_) {
            gainTags_ = tagged;
            applySound();
        }
        break;
    }
    default:
        break;
    }
}

void MpvAudioEngine::handleReply(std::uint64_t id, int error, const mpv_event &event)
{
    const auto it = replies_.find(id);
    if (it == replies_.end())
        return;
    const auto pending = it->second;
    replies_.erase(it);
    if (pending == nextCaller_) {
        nextCaller_ = nullptr;
        if (const mpv_node *entry =
                error >= 0 && event.data
                    ? mapEntry(static_cast<const mpv_event_command *>(event.data)->result,
                               "playlist_entry_id")
                    : nullptr;
            entry && entry->format == MPV_FORMAT_INT64)
            nextEntry_ = entry->u.int64;
    }
    if (pending != load_.caller || error < 0) {
        settle(pending, error < 0 ? errorText(error) : QString());
        return;
    }
    // The reply to the current source's "loadfile". The source opens only
    // once libmpv loaded its playlist entry; the reply names the entry. Its
    // events normally come after the reply, but should they have come first
    // their outcome was kept.
    const mpv_node *entry =
        event.data ? mapEntry(static_cast<const mpv_event_command *>(event.data)->result,
                              "playlist_entry_id")
                   : nullptr;
    if (!entry || entry->format != MPV_FORMAT_INT64) {
        settleOpening(LoadPhase::open, {});
        return;
    }
    load_.entry = entry->u.int64;
    if (earlyOutcome_.entry == load_.entry)
        entryOutcome(earlyOutcome_);
}

void MpvAudioEngine::entryStarted(std::int64_t entry)
{
    // A source asked for since then takes precedence.
    if (entry != nextEntry_ || nextEntry_ == -1 || load_.caller)
        return;
    nextEntry_ = -1;
    load_ = Load{};
    load_.phase = LoadPhase::opening;
    load_.entry = entry;
    advancedEntry_ = entry;
    ++advances_;
}

void MpvAudioEngine::entryOutcome(const EntryOutcome &outcome)
{
    if (outcome.entry == advancedEntry_ && outcome.entry != -1) {
        advancedEntry_ = -1;
        if (outcome.phase == LoadPhase::failed)
            advanceFailure_ = outcome.error;
    }
    if (outcome.entry != load_.entry) {
        if (load_.phase == LoadPhase::opening && load_.entry == -1)
            earlyOutcome_ = outcome;
        return;
    }
    if (load_.phase == LoadPhase::opening)
        settleOpening(outcome.phase, outcome.error);
    else if (load_.phase == LoadPhase::open && outcome.phase != LoadPhase::open)
        load_ = Load{}; // the open file was closed
}

void MpvAudioEngine::settleOpening(LoadPhase phase, const QString &error)
{
    const auto caller = std::exchange(load_.caller, nullptr);
    load_.phase = phase;
    if (const auto seek = std::exchange(load_.seek, std::nullopt); seek && phase == LoadPhase::open)
        sendSeek(*seek); // its caller was answered when it asked
    if (caller)
        caller->settle(error);
}

void MpvAudioEngine::forgetSource()
{
    if (load_.phase == LoadPhase::opening)
        settleOpening(LoadPhase::idle, {});
    load_ = Load{};
    storeNextSource(std::nullopt);
    nextCaller_ = nullptr;
    nextEntry_ = -1;
    advancedEntry_ = -1;
}

std::vector<std::shared_ptr<MpvAudioEngine::Pending>> MpvAudioEngine::appendNextSource()
{
    nextEntry_ = -1;
    // Everything but the playing entry goes: only the newest next one stays.
    std::vector<std::shared_ptr<Pending>> replies{sendCommand({"playlist-clear"})};
    if (const auto &next = nextSource()) {
        const QByteArray address = next->uri.isLocalFile()
                                       ? next->uri.toLocalFile().toUtf8()
                                       : next->uri.toString(QUrl::FullyEncoded).toUtf8();
        nextCaller_ = sendCommand({"loadfile", address.constData(), "append"});
        replies.push_back(nextCaller_);
    }
    return replies;
}

void MpvAudioEngine::settle(const std::shared_ptr<Pending> &pending, const QString &error)
{
    // A failed "loadfile" of the current source fails its opening.
    if (pending == load_.caller && !error.isEmpty())
        settleOpening(LoadPhase::failed, error);
    else
        pending->settle(error);
}

ProcessingState MpvAudioEngine::derivedProcessingState() const
{
    switch (load_.phase) {
    case LoadPhase::opening:
        return ProcessingState::loading;
    case LoadPhase::idle:
    case LoadPhase::failed:
        return ProcessingState::idle;
    case LoadPhase::open:
        break;
    }
    if (eofReached_)
        return ProcessingState::completed;
    if (pausedForCache_)
        return ProcessingState::buffering;
    return ProcessingState::ready;
}

void MpvAudioEngine::publish(Snapshot next, bool discontinuity)
{
    next.processingState = derivedProcessingState();
    next.playing = load_.phase == LoadPhase::open && !paused_;
    report(next, discontinuity);
}

std::shared_ptr<MpvAudioEngine::Pending> MpvAudioEngine::track(std::uint64_t id, int sendResult,
                                                               std::shared_ptr<Pending> pending)
{
    if (sendResult < 0)
        settle(pending, errorText(sendResult));
    else
        replies_[id] = pending;
    return pending;
}

std::shared_ptr<MpvAudioEngine::Pending>
MpvAudioEngine::sendCommand(std::vector<const char *> args, std::shared_ptr<Pending> pending)
{
    args.push_back(nullptr);
    const auto id = nextReplyId_++;
    return track(id, library_->commandAsync(mpv_.get(), id, args.data()), std::move(pending));
}

std::shared_ptr<MpvAudioEngine::Pending> MpvAudioEngine::sendCommand(std::vector<const char *> args)
{
    return sendCommand(std::move(args), std::make_shared<Pending>());
}

std::shared_ptr<MpvAudioEngine::Pending> MpvAudioEngine::setFlag(const char *name, bool value)
{
    int flag = value ? 1 : 0;
    const auto id = nextReplyId_++;
    return track(id, library_->setPropertyAsync(mpv_.get(), id, name, MPV_FORMAT_FLAG, &flag),
                 std::make_shared<Pending>());
}

std::shared_ptr<MpvAudioEngine::Pending> MpvAudioEngine::setDouble(const char *name, double value)
{
    const auto id = nextReplyId_++;
    return track(id, library_->setPropertyAsync(mpv_.get(), id, name, MPV_FORMAT_DOUBLE, &value),
                 std::make_shared<Pending>());
}

std::shared_ptr<MpvAudioEngine::Pending> MpvAudioEngine::setText(const char *name,
                                                                 const char *value)
{
    const auto id = nextReplyId_++;
    return track(id, library_->setPropertyAsync(mpv_.get(), id, name, MPV_FORMAT_STRING, &value),
                 std::make_shared<Pending>());
}

std::shared_ptr<MpvAudioEngine::Pending>
MpvAudioEngine::sendSeek(std::chrono::microseconds position)
{
    const QByteArray seconds =
        QByteArray::number(static_cast<double>(position.count()) / 1e6, 'f', 6);
    return sendCommand({"seek", seconds.constData(), "absolute"});
}

QCoro::Task<> MpvAudioEngine::setAudioSource(AudioSource source,
                                             std::chrono::microseconds initialPosition)
{
    forgetSource();
    const QByteArray address = source.uri.isLocalFile()
                                   ? source.uri.toLocalFile().toUtf8()
                                   : source.uri.toString(QUrl::FullyEncoded).toUtf8();
    storeSource(std::move(source));
    auto pending = std::make_shared<Pending>();
    load_.phase = LoadPhase::opening;
    load_.caller = pending;
    if (initialPosition > std::chrono::microseconds{0})
        load_.seek = initialPosition;
    Snapshot next = snapshot();
    next.position = std::chrono::microseconds{0};
    publish(next);
    if (mpv_) {
        sendCommand({"loadfile", address.constData(), "replace"}, pending);
    } else {
        waitingAddress_ = address;
        startPlayer();
    }
    return awaitReplies({pending});
}

QCoro::Task<> MpvAudioEngine::play()
{
    // Nothing open or opening: unpausing would only make an idle player
    // claim to play.
    if (load_.phase == LoadPhase::idle || load_.phase == LoadPhase::failed)
        return awaitReplies({});
    if (!mpv_) {
        paused_ = false;
        return awaitReplies({});
    }
    return awaitReplies({setFlag("pause", false)});
}

QCoro::Task<> MpvAudioEngine::pause()
{
    if (!mpv_) {
        paused_ = true;
        return awaitReplies({});
    }
    return awaitReplies({setFlag("pause", true)});
}

QCoro::Task<> MpvAudioEngine::stop()
{
    forgetSource();
    if (!mpv_) {
        paused_ = true;
        publish(snapshot());
        return awaitReplies({});
    }
    publish(snapshot());
    return awaitReplies({setFlag("pause", true), sendCommand({"stop"})});
}

QCoro::Task<> MpvAudioEngine::seek(std::chrono::microseconds position)
{
    switch (load_.phase) {
    case LoadPhase::opening:
        // Applied once the source is open.
        load_.seek = position;
        return awaitReplies({});
    case LoadPhase::open:
        return awaitReplies({sendSeek(position)});
    case LoadPhase::idle:
    case LoadPhase::failed:
        break;
    }
    // Nothing open: there is no position to move.
    return awaitReplies({});
}

QCoro::Task<> MpvAudioEngine::setVolume(double volume)
{
    if (!mpv_) {
        // The range libmpv takes by default (up to 130 %); the player starts
        // with the volume.
        if (!(volume >= 0.0 && volume <= 1.3)) {
            auto rejected = std::make_shared<Pending>();
            rejected->settle(QStringLiteral("volume %1 is out of range").arg(volume));
            return awaitReplies({rejected});
        }
        Snapshot next = snapshot();
        next.volume = volume;
        publish(next);
        return awaitReplies({});
    }
    return awaitReplies({setDouble("volume", volume * 100.0)});
}

QCoro::Task<> MpvAudioEngine::setNextAudioSource(std::optional<AudioSource> source)
{
    // Nothing to follow: the next source would never be reached.
    if (load_.phase == LoadPhase::idle || load_.phase == LoadPhase::failed) {
        storeNextSource(std::nullopt);
        return awaitReplies({});
    }
    storeNextSource(std::move(source));
    if (!mpv_)
        return awaitReplies({}); // appended once the player opens the source
    return awaitReplies(appendNextSource());
}

std::vector<std::shared_ptr<MpvAudioEngine::Pending>> MpvAudioEngine::applySound()
{
    const MpvSoundOptions wanted = mpvSoundOptions(soundSettings(), gainTags_);
    std::vector<std::shared_ptr<Pending>> replies;
    // Only what changed: a new filter chain is built anew, which is not
    // needed when only the ReplayGain mode changes.
    if (wanted.replaygain != appliedSound_.replaygain)
        replies.push_back(setText("replaygain", wanted.replaygain.constData()));
    if (wanted.replaygainPreamp != appliedSound_.replaygainPreamp)
        replies.push_back(setText("replaygain-preamp", wanted.replaygainPreamp.constData()));
    if (wanted.af != appliedSound_.af)
        replies.push_back(setText("af", wanted.af.constData()));
    appliedSound_ = wanted;
    return replies;
}

QCoro::Task<> MpvAudioEngine::setSoundSettings(SoundSettings settings)
{
    storeSoundSettings(std::move(settings));
    if (!mpv_)
        return awaitReplies({}); // the player starts with them
    return awaitReplies(applySound());
}

QCoro::Task<> MpvAudioEngine::setLoopMode(LoopMode mode)
{
    storeLoopMode(mode);
    if (!mpv_)
        return awaitReplies({}); // the player starts with it
    // Only "one" concerns a single source: libmpv loops the file itself.
    return awaitReplies({setText("loop-file", mode == LoopMode::one ? "inf" : "no")});
}

} // namespace orvo
