#pragma once

#include "features/player/data/audio_engine.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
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

    QCoro::Task<> setAudioSource(AudioSource source) override;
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

    static void onWakeUp(void *self);
    void drainEvents();
    void handleEvent(const mpv_event &event, Snapshot &next, bool &discontinuity);
    void handleProperty(std::uint64_t id, const mpv_event_property &property, Snapshot &next);
    void handleReply(std::uint64_t id, int error, const mpv_event &event);
    ProcessingState derivedProcessingState() const;
    void publish(Snapshot next, bool discontinuity = false);
    std::shared_ptr<Pending> sendCommand(std::vector<const char *> args);
    std::shared_ptr<Pending> sendCommand(std::vector<const char *> args,
                                         std::shared_ptr<Pending> pending);
    std::shared_ptr<Pending> setFlag(const char *name, bool value);
    std::shared_ptr<Pending> setDouble(const char *name, double value);
    std::shared_ptr<Pending> setText(const char *name, const char *value);
    std::shared_ptr<Pending> track(std::uint64_t id, int sendResult,
                                   std::shared_ptr<Pending> pending);
    static QCoro::Task<> awaitReplies(std::vector<std::shared_ptr<Pending>> replies);
    void interruptLoad();
    void settleLoad(std::int64_t entryId, const QString &error);
    void finishLoad(const std::shared_ptr<Pending> &pending, const QString &error);

    std::unique_ptr<mpv_handle, void (*)(mpv_handle *)> mpv_;
    std::atomic_bool wakeUpQueued_ = false;
    std::uint64_t nextReplyId_ = 1;
    std::map<std::uint64_t, std::shared_ptr<Pending>> replies_;
    std::map<std::int64_t, std::shared_ptr<Pending>> loadsByEntry_;
    std::shared_ptr<Pending> currentLoad_;
    std::int64_t currentEntry_ = -1;
    std::int64_t lastSettledEntry_ = -1;
    QString lastSettledError_;
    bool opening_ = false;    // a source asked for and not open or failed yet
    bool fileLoaded_ = false; // libmpv has the source open
    bool eofReached_ = false;
    bool pausedForCache_ = false;
};

} // namespace orvo
