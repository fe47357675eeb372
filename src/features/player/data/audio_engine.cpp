#include "features/player/data/audio_engine.h"

namespace orvo {

AudioEngine::AudioEngine()
    : playbackEvents_(PlaybackEvent{}), playingValues_(false),
      processingStates_(ProcessingState::idle), positions_(std::chrono::microseconds{0}),
      volumes_(1.0), outputFailures_(0), advances_(SourceAdvance{})
{
}

AudioEngine::~AudioEngine() = default;

void AudioEngine::report(const Snapshot &next, bool discontinuity)
{
    // Everything is stored before anyone is told, so a listener of one stream
    // reads the others' new values. A listener may command the engine and so
    // report again from inside this call: each stream is compared with what it
    // last delivered, never with a copy taken before, so nothing stale or
    // repeated is delivered afterwards.
    state_ = next;
    const PlaybackEvent &last = playbackEvents_.value();
    if (discontinuity || state_.processingState != last.processingState ||
        state_.bufferedPosition != last.bufferedPosition || state_.duration != last.duration)
        playbackEvents_.add(PlaybackEvent{state_.processingState, state_.position,
                                          state_.bufferedPosition, state_.duration});
    if (state_.processingState != processingStates_.value())
        processingStates_.add(state_.processingState);
    if (state_.playing != playingValues_.value())
        playingValues_.add(state_.playing);
    if (state_.position != positions_.value())
        positions_.add(state_.position);
    if (state_.volume != volumes_.value())
        volumes_.add(state_.volume);
}

void AudioEngine::reportAdvance()
{
    if (nextSource_)
        source_ = *std::exchange(nextSource_, std::nullopt);
    advances_.add(SourceAdvance{advances_.value().count + 1, {}});
}

void AudioEngine::reportAdvanceFailure(const QString &failure)
{
    advances_.add(SourceAdvance{advances_.value().count, failure});
}

} // namespace orvo
