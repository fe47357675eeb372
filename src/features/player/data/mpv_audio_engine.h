#pragma once

#include "features/player/data/audio_engine.h"
#include "features/player/data/mpv_library.h"
#include "features/player/data/mpv_sound_options.h"

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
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
//
// libmpv is loaded, and its player created, on a worker thread, once, when
// the first source is given: loaded ahead it would hold some 36 MiB from
// start-up on, for a first play that is under a tenth of a second without
// it. A source given meanwhile waits for that player. Until the player is up,
// volume, loop mode and pause are only recorded (and the volume published);
// the player starts with them, before it opens anything. A library that
// cannot be loaded fails the source waiting with an AudioEngineError, and
// the next source tries again.
class MpvAudioEngine final : public QObject, public AudioEngine {
    Q_OBJECT
public:
    // Loads libmpv (MpvLibrary::load); called on a worker thread.
    using LibraryLoader = std::function<std::shared_ptr<const MpvLibrary>()>;

    // audioOutput: libmpv's "ao" option ("null" plays silently); empty: the
    // platform's default output.
    explicit MpvAudioEngine(const QString &audioOutput = {},
                            LibraryLoader loadLibrary = &MpvLibrary::loadDefault);
    ~MpvAudioEngine() override;

    QCoro::Task<> setAudioSource(AudioSource source,
                                 std::chrono::microseconds initialPosition) override;
    QCoro::Task<> play() override;
    QCoro::Task<> pause() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> seek(std::chrono::microseconds position) override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<> setLoopMode(LoopMode mode) override;
    QCoro::Task<> setNextAudioSource(std::optional<AudioSource> source) override;
    QCoro::Task<> setSoundSettings(SoundSettings settings) override;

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

    // What the player was created with, and how its creation ended.
    struct Settings {
        double volume = 1.0;
        LoopMode loopMode = LoopMode::off;
        bool paused = true;
        MpvSoundOptions sound;
    };
    struct Creation {
        std::shared_ptr<const MpvLibrary> library;
        mpv_handle *handle = nullptr;
        Settings settings;
        QString error;
    };

    // The start of the player on its worker, shared with the engine.
    struct Start;

    // Runs on a worker: loads libmpv and creates an initialised player.
    static Creation createPlayer(const LibraryLoader &loadLibrary, const QString &audioOutput,
                                 const Settings &settings);
    // Brings the player up on a worker, once.
    void startPlayer();
    // The worker is done: the player is taken on and the source waiting for
    // it opened, or that source fails.
    void playerStarted();
    void adoptPlayer(const Creation &creation);
    void openWaitingSource();
    QString errorText(int error) const;
    static void onWakeUp(void *self);
    void drainEvents();
    void handleEvent(const mpv_event &event, Snapshot &next, bool &discontinuity);
    void handleProperty(std::uint64_t id, const mpv_event_property &property, Snapshot &next);
    void handleReply(std::uint64_t id, int error, const mpv_event &event);
    // libmpv finished opening an entry (phase open) or gave it up (idle or failed).
    void entryOutcome(const EntryOutcome &outcome);
    void settleOpening(LoadPhase phase, const QString &error);
    // Settles a source still opening (without error) and forgets the source
    // and the one that was to follow it.
    void forgetSource();
    // Puts the next source after the current one in libmpv's playlist, in
    // place of any other.
    std::vector<std::shared_ptr<Pending>> appendNextSource();
    // libmpv started an entry: when it is the next source's, the engine moves to it.
    void entryStarted(std::int64_t entry);
    // Sends the sound options that differ from those in force.
    std::vector<std::shared_ptr<Pending>> applySound();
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

    QString audioOutput_;
    LibraryLoader loadLibrary_;
    std::shared_ptr<const MpvLibrary> library_;
    std::unique_ptr<mpv_handle, void (*)(mpv_handle *)> mpv_{nullptr, nullptr};
    std::shared_ptr<Start> start_; // while the player starts
    QByteArray waitingAddress_;    // of the source opening while the player starts
    std::atomic_bool wakeUpQueued_ = false;
    std::uint64_t nextReplyId_ = 1;
    std::map<std::uint64_t, std::shared_ptr<Pending>> replies_;
    Load load_;
    // The next source's "loadfile ... append", and the entry it named.
    std::shared_ptr<Pending> nextCaller_;
    std::int64_t nextEntry_ = -1;
    // Moves to the next source, and their failures, seen in the current drain
    // of events; told once the drain is published.
    int advances_ = 0;
    std::int64_t advancedEntry_ = -1;
    std::optional<QString> advanceFailure_;
    MpvSoundOptions appliedSound_;
    // The playing file carries ReplayGain or R128 gains.
    bool gainTags_ = false;
    std::int64_t startedEntry_ = -1; // the entry libmpv's file events refer to
    EntryOutcome earlyOutcome_;
    bool paused_ = true;
    bool eofReached_ = false;
    bool pausedForCache_ = false;
    // The output could not be opened during the current drain of events.
    bool outputFailed_ = false;
};

} // namespace orvo
