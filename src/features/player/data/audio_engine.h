#pragma once

#include "core/async/value_stream.h"
#include "core/providers/sound_settings.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace orvo {

// A failed engine command or a source that could not be opened.
class AudioEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the engine is doing with its source.
enum class ProcessingState { idle, loading, buffering, ready, completed };

// "one" repeats the source; "all" only tells the queue owner to wrap: the
// engine plays one source, and at most knows the one that follows it.
enum class LoopMode { off, one, all };

// A source given by its URI, with the tags that describe it.
struct AudioSource {
    QUrl uri;
    QMap<QString, QString> tag;

    bool operator==(const AudioSource &) const = default;
};

// A change of what the engine is doing, with the position at that moment.
struct PlaybackEvent {
    ProcessingState processingState = ProcessingState::idle;
    std::chrono::microseconds updatePosition{0};
    std::chrono::microseconds bufferedPosition{0};
    std::optional<std::chrono::microseconds> duration;

    bool operator==(const PlaybackEvent &) const = default;
};

// A move from a source that ended to the next source given beforehand.
// count numbers the moves; failure is empty at the move and, when the next
// source then cannot be opened, the same move is told again with the reason.
struct SourceAdvance {
    quint64 count = 0;
    QString failure;

    bool operator==(const SourceAdvance &) const = default;
};

// The platform audio player: one source at a time, transport commands that
// complete when the player took them (and fail with AudioEngineError), and
// streams of what it reports. Every stream delivers its current value first
// and then each change.
class AudioEngine {
public:
    AudioEngine();
    virtual ~AudioEngine();
    AudioEngine(const AudioEngine &) = delete;
    AudioEngine &operator=(const AudioEngine &) = delete;

    // Completes once the source is open and ready to play, at
    // initialPosition. A seek while it opens is applied once it is open.
    virtual QCoro::Task<> setAudioSource(AudioSource source,
                                         std::chrono::microseconds initialPosition) = 0;
    // Plays the source once it is open; with no source there is nothing to do.
    virtual QCoro::Task<> play() = 0;
    virtual QCoro::Task<> pause() = 0;
    // Pauses and unloads the source.
    virtual QCoro::Task<> stop() = 0;
    virtual QCoro::Task<> seek(std::chrono::microseconds position) = 0;
    // 0.0 (silent) to 1.0 (full).
    virtual QCoro::Task<> setVolume(double volume) = 0;
    virtual QCoro::Task<> setLoopMode(LoopMode mode) = 0;
    // The source that follows the current one: when the current source ends
    // the engine moves straight on to it, with no gap, and tells it on
    // advanceStream instead of reporting completed. nullopt: none follows. A
    // new source or a stop forgets it; without a source there is nothing for
    // it to follow, and it is forgotten too.
    virtual QCoro::Task<> setNextAudioSource(std::optional<AudioSource> source) = 0;
    // Loudness normalisation and equaliser; in force at once, also for the
    // source playing, and kept for every source after it.
    virtual QCoro::Task<> setSoundSettings(SoundSettings settings) = 0;

    // The source most recently given to setAudioSource.
    const AudioSource &source() const { return source_; }
    // The source most recently given to setNextAudioSource and not yet moved to.
    const std::optional<AudioSource> &nextSource() const { return nextSource_; }
    LoopMode loopMode() const { return loopMode_; }
    const SoundSettings &soundSettings() const { return soundSettings_; }
    bool playing() const { return state_.playing; }
    ProcessingState processingState() const { return state_.processingState; }
    std::chrono::microseconds position() const { return state_.position; }
    std::chrono::microseconds bufferedPosition() const { return state_.bufferedPosition; }
    std::optional<std::chrono::microseconds> duration() const { return state_.duration; }
    double speed() const { return state_.speed; }
    double volume() const { return state_.volume; }
    const PlaybackEvent &playbackEvent() const { return playbackEvents_.value(); }

    ValueStream<PlaybackEvent> &playbackEventStream() { return playbackEvents_; }
    ValueStream<bool> &playingStream() { return playingValues_; }
    ValueStream<ProcessingState> &processingStateStream() { return processingStates_; }
    ValueStream<std::chrono::microseconds> &positionStream() { return positions_; }
    ValueStream<double> &volumeStream() { return volumes_; }
    // How many times the audio output could not be opened (no device, or it
    // went away); each time the source is closed and nothing plays.
    ValueStream<quint64> &outputFailureStream() { return outputFailures_; }
    // Each move to the next source; source() is then the one moved to.
    ValueStream<SourceAdvance> &advanceStream() { return advances_; }

protected:
    // Everything the engine reports, as one value.
    struct Snapshot {
        ProcessingState processingState = ProcessingState::idle;
        bool playing = false;
        std::chrono::microseconds position{0};
        std::chrono::microseconds bufferedPosition{0};
        std::optional<std::chrono::microseconds> duration;
        double speed = 1.0;
        double volume = 1.0;
    };

    const Snapshot &snapshot() const { return state_; }
    // Stores the new state, then notifies each stream whose value changed; a
    // discontinuity (a seek) publishes a playback event even without change.
    void report(const Snapshot &next, bool discontinuity = false);
    void reportOutputFailure() { outputFailures_.add(outputFailures_.value() + 1); }
    void storeLoopMode(LoopMode mode) { loopMode_ = mode; }
    void storeSource(AudioSource source)
    {
        source_ = std::move(source);
        nextSource_.reset();
    }
    void storeNextSource(std::optional<AudioSource> source) { nextSource_ = std::move(source); }
    void storeSoundSettings(SoundSettings settings) { soundSettings_ = std::move(settings); }
    // The current source ended and the next one takes its place.
    void reportAdvance();
    // The source moved to could not be opened.
    void reportAdvanceFailure(const QString &failure);

private:
    Snapshot state_;
    LoopMode loopMode_ = LoopMode::off;
    AudioSource source_;
    std::optional<AudioSource> nextSource_;
    SoundSettings soundSettings_;
    ValueStream<PlaybackEvent> playbackEvents_;
    ValueStream<bool> playingValues_;
    ValueStream<ProcessingState> processingStates_;
    ValueStream<std::chrono::microseconds> positions_;
    ValueStream<double> volumes_;
    ValueStream<quint64> outputFailures_;
    ValueStream<SourceAdvance> advances_;
};

} // namespace orvo
