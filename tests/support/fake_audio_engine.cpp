/*
 * Runs player commands against state in memory instead of real audio. A command is recorded,
 * queued if commands are held, then awaits its gate; a release or an interruption takes it off the
 * queue and resumes it, and proceed decides whether it goes on, ends quietly or throws. phase_ and
 * paused_ outlive the single command and together yield the playing flag in update. Opening and
 * stopping change phase_ before their gate, so loading or idle is visible while they are still
 * held, whereas play and pause change state only after it.
 */
#include "support/fake_audio_engine.h"

namespace orvo {

std::shared_ptr<FakeAudioEngine::Held> FakeAudioEngine::record(const QString &command)
{
    commands_.append(command);
    auto held = std::make_shared<Held>();
    held->command = command;
    // Looked up by the first word, so "seek 0" gets the failure scripted for "seek". It is fixed
    // here: scripting a failure later does not reach a command already held.
    held->failure = failures_.value(command.section(u' ', 0, 0));
    return held;
}

void FakeAudioEngine::hold(const std::shared_ptr<Held> &held)
{
    if (!holding_)
        return;
    // Without this flag the gate is ready at once and the command runs straight through.
    held->queued = true;
    held_.append(held);
}

bool FakeAudioEngine::proceed(const Held &held)
{
    // Interruption is tested first, so a superseded command ends quietly even if a failure was
    // scripted for it.
    if (held.interrupted)
        return false;
    if (!held.failure.isEmpty())
        throw AudioEngineError(held.failure.toStdString());
    return true;
}

QStringList FakeAudioEngine::heldCommands() const
{
    QStringList names;
    for (const auto &held : held_)
        names.append(held->command);
    return names;
}

void FakeAudioEngine::release(const QString &failure)
{
    if (held_.isEmpty())
        return;
    // Taken off the queue before resuming, because the resumed caller may send further commands
    // that append to held_.
    const auto held = held_.takeFirst();
    if (!failure.isEmpty())
        held->failure = failure;
    if (held->waiter)
        held->waiter.resume();
}

void FakeAudioEngine::releaseAll()
{
    while (!held_.isEmpty())
        release();
}

void FakeAudioEngine::interruptOpening(const std::shared_ptr<Held> &keep)
{
    // Collected first and resumed afterwards, since a resumed caller can change held_ and would
    // upset a loop over it.
    QList<std::shared_ptr<Held>> interrupted;
    for (const auto &held : std::as_const(held_)) {
        if (held != keep && held->command.startsWith(QStringLiteral("setAudioSource ")))
            interrupted.append(held);
    }
    for (const auto &held : interrupted) {
        held_.removeOne(held);
        held->interrupted = true;
        if (held->waiter)
            held->waiter.resume();
    }
}

void FakeAudioEngine::update(Snapshot next)
{
    next.playing = phase_ == Phase::open && !paused_;
    report(next);
}

QCoro::Task<> FakeAudioEngine::setAudioSource(AudioSource source,
                                              std::chrono::microseconds initialPosition)
{
    const auto held = record(QStringLiteral("setAudioSource ") + source.uri.toString());
    hold(held);
    storeSource(std::move(source));
    phase_ = Phase::opening;
    seekWhenOpen_ = initialPosition;
    Snapshot opening = snapshot();
    opening.processingState = ProcessingState::loading;
    opening.position = {};
    update(opening);
    // Only now: the caller interrupted resumes into an engine that already
    // moved on to the new source.
    interruptOpening(held);
    Gate gate{held};
    co_await gate;
    try {
        // An interrupted opening leaves phase_ alone, because it now belongs to whatever
        // interrupted it.
        if (!proceed(*held))
            co_return;
    } catch (const AudioEngineError &) {
        phase_ = Phase::failed;
        Snapshot failed = snapshot();
        failed.processingState = ProcessingState::idle;
        update(failed);
        throw;
    }
    phase_ = Phase::open;
    Snapshot open = snapshot();
    open.processingState = ProcessingState::ready;
    // The initial position, unless a seek came meanwhile: a source given 5 s and then a seek to 30
    // s while opening starts at 30 s.
    open.position = seekWhenOpen_.value_or(std::chrono::microseconds{0});
    seekWhenOpen_.reset();
    update(open);
}

QCoro::Task<> FakeAudioEngine::play()
{
    const auto held = record(QStringLiteral("play"));
    hold(held);
    Gate gate{held};
    co_await gate;
    if (!proceed(*held))
        co_return;
    // Nothing open and nothing opening: there is nothing to play.
    if (phase_ == Phase::idle || phase_ == Phase::failed)
        co_return;
    // Also reached while a source is opening; playing then stays false until the phase is open,
    // when update derives it as true.
    paused_ = false;
    update(snapshot());
}

QCoro::Task<> FakeAudioEngine::pause()
{
    const auto held = record(QStringLiteral("pause"));
    hold(held);
    Gate gate{held};
    co_await gate;
    if (!proceed(*held))
        co_return;
    paused_ = true;
    update(snapshot());
}

QCoro::Task<> FakeAudioEngine::stop()
{
    const auto held = record(QStringLiteral("stop"));
    hold(held);
    // Set before interruptOpening, so that a caller resumed there finds the engine idle. If the
    // stop itself then fails, the phase stays idle and only paused_ keeps its old value.
    phase_ = Phase::idle;
    storeNextSource(std::nullopt);
    seekWhenOpen_.reset();
    Snapshot stopped = snapshot();
    stopped.processingState = ProcessingState::idle;
    update(stopped);
    interruptOpening();
    Gate gate{held};
    co_await gate;
    if (!proceed(*held))
        co_return;
    paused_ = true;
    update(snapshot());
}

QCoro::Task<> FakeAudioEngine::seek(std::chrono::microseconds position)
{
    const auto held = record(QStringLiteral("seek %1").arg(position.count()));
    if (phase_ == Phase::opening) {
        // Kept until the source is open, as a real engine does; the caller
        // is not held up.
        seekWhenOpen_ = position;
        co_return;
    }
    hold(held);
    Gate gate{held};
    co_await gate;
    // The phase is checked again because a stop or a new source may have arrived while this seek
    // was held.
    if (!proceed(*held) || phase_ != Phase::open)
        co_return;
    Snapshot next = snapshot();
    next.position = position;
    report(next, true);
}

QCoro::Task<> FakeAudioEngine::setVolume(double volume)
{
    const auto held = record(QStringLiteral("setVolume %1").arg(volume));
    hold(held);
    Gate gate{held};
    co_await gate;
    if (!proceed(*held))
        co_return;
    Snapshot next = snapshot();
    next.volume = volume;
    report(next);
}

QCoro::Task<> FakeAudioEngine::setLoopMode(LoopMode mode)
{
    // Indexed by the numeric value of mode, so the order must follow LoopMode.
    static const char *const names[] = {"off", "one", "all"};
    const auto held =
        record(QStringLiteral("setLoopMode ") + QString::fromLatin1(names[static_cast<int>(mode)]));
    hold(held);
    Gate gate{held};
    co_await gate;
    if (!proceed(*held))
        co_return;
    storeLoopMode(mode);
}

QCoro::Task<> FakeAudioEngine::setNextAudioSource(std::optional<AudioSource> source)
{
    const QString failure = failures_.value(QStringLiteral("setNextAudioSource"));
    if (!failure.isEmpty())
        throw AudioEngineError(failure.toStdString());
    // Nothing to follow: the next source would never be reached.
    if (phase_ == Phase::idle || phase_ == Phase::failed)
        source.reset();
    storeNextSource(std::move(source));
    co_return;
}

QCoro::Task<> FakeAudioEngine::setSoundSettings(SoundSettings settings)
{
    const auto held = record(QStringLiteral("setSoundSettings"));
    hold(held);
    Gate gate{held};
    co_await gate;
    if (proceed(*held))
        storeSoundSettings(std::move(settings));
}

void FakeAudioEngine::finishSource(const QString &failure)
{
    if (!nextSource()) {
        setProcessingState(ProcessingState::completed);
        return;
    }
    Snapshot next = snapshot();
    next.position = {};
    if (failure.isEmpty()) {
        next.processingState = ProcessingState::ready;
        update(next);
        reportAdvance();
        return;
    }
    // The move is told first, then that the source moved to did not open.
    next.processingState = ProcessingState::loading;
    update(next);
    reportAdvance();
    // Up to here an open phase is kept, so an unpaused engine reports loading as playing; from now
    // on update reports playing as false.
    phase_ = Phase::failed;
    next.processingState = ProcessingState::idle;
    update(next);
    reportAdvanceFailure(failure);
}

void FakeAudioEngine::setPlaying(bool playing)
{
    paused_ = !playing;
    Snapshot next = snapshot();
    // Written directly instead of derived as in update, so playing can be reported with nothing
    // open; paused_ is kept in step for later updates.
    next.playing = playing;
    report(next);
}

void FakeAudioEngine::setProcessingState(ProcessingState state)
{
    Snapshot next = snapshot();
    next.processingState = state;
    report(next);
}

void FakeAudioEngine::failOutput()
{
    // Unlike in stop, paused_ is not touched: if the engine was unpaused, the next source to open
    // plays without another play().
    phase_ = Phase::idle;
    seekWhenOpen_.reset();
    Snapshot closed = snapshot();
    closed.processingState = ProcessingState::idle;
    closed.position = {};
    update(closed);
    interruptOpening();
    reportOutputFailure();
}

void FakeAudioEngine::setPosition(std::chrono::microseconds position)
{
    Snapshot next = snapshot();
    next.position = position;
    report(next);
}

} // namespace orvo
