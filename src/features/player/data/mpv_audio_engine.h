#pragma once

#include "features/player/data/audio_engine.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct mpv_handle;
struct mpv_event;
struct mpv_event_property;

namespace orvo {

// The audio engine over libmpv. libmpv's wake-up callback only queues a call
// onto this object's thread, which then drains the event queue; the player's
// state comes from observed properties. Commands are sent asynchronously and
// their replies settle the awaiting callers.
class MpvAudioEngine final : public QObject, public AudioEngine {
    Q_OBJECT
public:
    // audioOutput: libmpv's "ao" option ("null" plays silently); empty: the
    // platform's default output.
    explicit MpvAudioEngine(const QString &audioOutput = {});
    ~MpvAudioEngine() override;

    QCoro::Task<> setAudioSource(AudioSource source,
                                 std::chrono::microseconds initialPosition) override;
    QCoro::Task<> play() override;
    QCoro::Task<> pause() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> seek(std::chrono::microseconds position) override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<> setLoopMode(LoopMode mode) override;

signals:
    void wakeUp();

private:
    // One command (or one source being opened) that a caller awaits.
    struct Pending;
    // Where the current source stands. Only the newest source counts: one
    // replaced or stopped while it opens settles at once, without error.
    enum class LoadPhase { idle, opening, open, failed };
    struct Load {
        LoadPhase phase = LoadPhase::idle;
        std::shared_ptr<Pending> caller;               // awaits the opening
        std::int64_t entry = -1;                       // libmpv's playlist entry, once named
        std::optional<std::chrono::microseconds> seek; // applied once open
    };
    // How libmpv ended the opening of an entry, kept for the case where the
    // reply naming the entry comes after it.
    struct EntryOutcome {
        std::int64_t entry = -1;
        LoadPhase phase = LoadPhase::idle;
        QString error;
    };

    static void onWakeUp(void *self);
    void drainEvents();
    void handleEvent(const mpv_event &event, Snapshot &next, bool &discontinuity);
    void handleProperty(std::uint64_t id, const mpv_event_property &property, Snapshot &next);
    void handleReply(std::uint64_t id, int error, const mpv_event &event);
    // libmpv finished opening an entry (phase open) or gave it up (idle or failed).
    void entryOutcome(const EntryOutcome &outcome);
    void settleOpening(LoadPhase phase, const QString &error);
    // Settles a source still opening (without error) and forgets the source.
    void forgetSource();
    ProcessingState derivedProcessingState() const;
    void publish(Snapshot next, bool discontinuity = false);
    std::shared_ptr<Pending> sendCommand(std::vector<const char *> args);
    std::shared_ptr<Pending> sendCommand(std::vector<const char *> args,
                                         std::shared_ptr<Pending> pending);
    std::shared_ptr<Pending> sendSeek(std::chrono::microseconds position);
    std::shared_ptr<Pending> setFlag(const char *name, bool value);
    std::shared_ptr<Pending> setDouble(const char *name, double value);
    std::shared_ptr<Pending> setText(const char *name, const char *value);
    std::shared_ptr<Pending> track(std::uint64_t id, int sendResult,
                                   std::shared_ptr<Pending> pending);
    // Answers a command's caller with its outcome.
    void settle(const std::shared_ptr<Pending> &pending, const QString &error);
    static QCoro::Task<> awaitReplies(std::vector<std::shared_ptr<Pending>> replies);

    std::unique_ptr<mpv_handle, void (*)(mpv_handle *)> mpv_;
    std::atomic_bool wakeUpQueued_ = false;
    std::uint64_t nextReplyId_ = 1;
    std::map<std::uint64_t, std::shared_ptr<Pending>> replies_;
    Load load_;
    std::int64_t startedEntry_ = -1; // the entry libmpv's file events refer to
    EntryOutcome earlyOutcome_;
    bool paused_ = true;
    bool eofReached_ = false;
    bool pausedForCache_ = false;
};

} // namespace orvo
