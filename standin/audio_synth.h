#pragma once

#include <vector>

namespace orvo::standin {

// Synthesises a short piece of music from a seed: a melody over a chord
// progression with bass, pad and light percussion. Each seed gives its own
// key, scale, tempo and tune.
class AudioSynth {
public:
    static constexpr int sampleRate = 48000;
    static constexpr int channels = 2;

    // Interleaved stereo samples in -1..1, durationSec seconds long.
    static std::vector<float> render(int seed, int durationSec);
};

} // namespace orvo::standin
