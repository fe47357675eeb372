#pragma once

#include "features/player/data/audio_engine.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <coroutine>
#include <memory>
#include <optional>

namespace orvo {

// An audio engine for tests. Every command is recorded ("play",
// "setAudioSource http://a", "seek 0", "setVolume 0.35", "setLoopMode one",
// ...) and completes at once, or fails with the message scripted for it.
// It keeps the state a real engine would: a source opens (loading, then
// ready), plays only once open and unpaused, a seek while it opens is applied
// when it is open, play with nothing open does nothing, stop unloads. The
// position moves only by a seek or when the test says so.
//
// While commands are held, each command waits after being recorded until the
// test releases it, oldest first, so that a test can interleave callers at
// any of their awaits. A new source or a stop settles a source still being
// opened at once, without error, as a real engine does.
class FakeAudioEngine final : public AudioEngine {
public:
    QCoro::Task<> setAudioSource(AudioSource source,
                                 std::chrono::microseconds initialPosition) override;
    QCoro::Task<> play() override;
    QCoro::Task<> pause() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> seek(std::chrono::microseconds position) override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<> setLoopMode(LoopMode mode) override;
    // Completes at once and is not among commands(), which stay as they
    // would be without any next source; nextSource() tells what was given.
    QCoro::Task<> setNextAudioSource(std::optional<AudioSource> source) override;
    QCoro::Task<> setSoundSettings(SoundSettings settings) override;

    const QStringList &commands() const { return commands_; }
    void clearCommands() { commands_.clear(); }

    // Every later call of the command (its first word) fails with message.
    void failCommand(const QString &command, const QString &message)
    {
        failures_.insert(command, message);
    }
    void clearFailures() { failures_.clear(); }

    // Held commands.
    void holdCommands(bool hold) { holding_ = hold; }
    // The commands waiting for release, oldest first.
    QStringList heldCommands() const;
    // Completes the oldest held command, or fails it with failure. The caller
    // resumes before this returns, up to its next await.
    void release(const QString &failure = {});
    // Releases until nothing is held, including what the callers send meanwhile.
    void releaseAll();

    // Scripted reports.
    void setPlaying(bool playing);
    void setProcessingState(ProcessingState state);
    void setPosition(std::chrono::microseconds position);
    void seekDiscontinuity() { report(snapshot(), true); }
    // The source plays to its end: the engine moves to the next source when
    // one was given (open at once, unless failure says it could not be
    // opened), and otherwise reports completed.
    void finishSource(const QString &failure = {});
    // The output cannot be opened: as libmpv does, the source is closed and
    // the failure reported.
    void failOutput();

private:
    enum class Phase { idle, opening, open, failed };
    // One command on its way: waits at its gate while queued. Gates are
    // awaited as named objects: GCC 12 destroys a temporary awaiter that owns
    // a shared_ptr twice.
    struct Held {
        QString command;
        QString failure;
        bool queued = false;
        bool interrupted = false;
        std::coroutine_handle<> waiter;
    };
    struct Gate {
        std::shared_ptr<Held> held;
        bool await_ready() const noexcept { return !held->queued; }
        void await_suspend(std::coroutine_handle<> handle) { held->waiter = handle; }
        void await_resume() const noexcept {}
    };

    // Records the command with the failure scripted for it.
    std::shared_ptr<Held> record(const QString &command);
    // Queues it for release when commands are held.
    void hold(const std::shared_ptr<Held> &held);
    // After the gate: false when the command was interrupted; throws its failure.
    static bool proceed(const Held &held);
    // Settles a source still being opened, other than keep.
    void interruptOpening(const std::shared_ptr<Held> &keep = nullptr);
    void update(Snapshot next);

    QStringList commands_;
    QMap<QString, QString> failures_;
    bool holding_ = false;
    QList<std::shared_ptr<Held>> held_;
    Phase phase_ = Phase::idle;
    bool paused_ = true;
    std::optional<std::chrono::microseconds> seekWhenOpen_;
};

} // namespace orvo
