#pragma once

#include "features/player/data/audio_engine.h"

#include <QMap>
#include <QStringList>

namespace orvo {

// An audio engine for tests. Every command is recorded ("play",
// "setAudioSource http://a", "seek 0", "setVolume 0.35", "setLoopMode one",
// ...) and completes at once, or fails with the message scripted for it.
// Commands change what an engine would report about them (play and pause the
// playing flag, stop and setAudioSource the processing state, volume, loop
// mode); the position moves only when the test says so.
class FakeAudioEngine final : public AudioEngine {
public:
    QCoro::Task<> setAudioSource(AudioSource source) override;
    QCoro::Task<> play() override;
    QCoro::Task<> pause() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> seek(std::chrono::microseconds position) override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<> setLoopMode(LoopMode mode) override;

    const QStringList &commands() const { return commands_; }
    void clearCommands() { commands_.clear(); }

    // Every later call of the command (its first word) fails with message.
    void failCommand(const QString &command, const QString &message)
    {
        failures_.insert(command, message);
    }
    void clearFailures() { failures_.clear(); }

    // Scripted reports.
    void setPlaying(bool playing);
    void setProcessingState(ProcessingState state);
    void setPosition(std::chrono::microseconds position);
    void seekDiscontinuity() { report(snapshot(), true); }

private:
    void record(const QString &command);

    QStringList commands_;
    QMap<QString, QString> failures_;
};

} // namespace orvo
