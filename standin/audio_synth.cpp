/*
 * Composes a short piece of music from a seed and renders it as interleaved stereo samples. render
 * first draws a scale, chord progression, key, tempo and motif, then lists the notes bar by bar,
 * mixes each one with voiceSample, and finally levels and fades the result. All the choices come
 * from one generator, so a seed and duration always lead to the same notes.
 */
#include "audio_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace orvo::standin {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A seeded generator whose unsigned arithmetic wraps on overflow by design. Adding, removing or
// reordering draws shifts all the later ones and so changes the music of existing seeds.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull) {}
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must be positive, as zero would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

private:
    uint64_t state_;
};

// Semitones above the root for each of the seven steps.
const std::array<std::array<int, 7>, 4> kScales = {{
    {0, 2, 4, 5, 7, 9, 11},  // major
    {0, 2, 3, 5, 7, 8, 10},  // natural minor
    {0, 2, 3, 5, 7, 9, 10},  // dorian
    {0, 2, 4, 7, 9, 12, 14}, // major pentatonic, stretched to seven steps
}};

// Chord roots as zero-based scale steps, one per bar: in major, {0, 4, 5, 3} is I, V, vi, IV.
const std::array<std::array<int, 4>, 4> kProgressions = {
    {{0, 4, 5, 3}, {0, 5, 3, 4}, {0, 3, 4, 4}, {5, 3, 0, 4}}};

double frequency(int midi)
{
    // Note 69 gives 440 Hz, and 12 more, 81, doubles it to 880.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Note {
    double start;  // seconds
    double length; // seconds
    double freq;
    double gain;
    // Also the index into the pan table in render, so a new voice needs an entry there.
    int voice; // 0 lead, 1 bass, 2 pad, 3 hat, 4 kick
};

// t counts seconds from the start of the note, not of the piece.
double voiceSample(const Note &note, double t)
{
    const double phase = 2 * kPi * note.freq * t;
    switch (note.voice) {
    case 0: { // plucked lead: a few harmonics with a decaying envelope
        // The second factor rises from 0 to 1 in 5 ms, which avoids a click at the start.
        const double env = std::exp(-t * 3.2) * std::min(1.0, t * 200);
        return env * (std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase));
    }
    case 1: { // soft triangle bass
        const double cycle = std::fmod(note.freq * t, 1.0);
        // Runs from 1 at the start of a cycle to -1 in the middle and back.
        const double tri = 4 * std::fabs(cycle - 0.5) - 1;
        return tri * std::exp(-t * 1.5) * std::min(1.0, t * 100);
    }
    case 2: { // pad: slow attack and release
        const double env = std::min(1.0, t / 0.4) * std::min(1.0, (note.length - t) / 0.4);
        return env * (std::sin(phase) + 0.2 * std::sin(phase * 1.005));
    }
    case 3: { // hat: hashed noise with a fast decay
        // Hashing the sample number gives the same noise for every hat, without drawing from the
        // generator.
        const auto n = static_cast<uint32_t>(t * AudioSynth::sampleRate) * 2654435761u;
        const double noise = static_cast<double>((n >> 8) & 0xffff) / 32768.0 - 1.0;
        return noise * std::exp(-t * 60);
    }
    default: { // kick: falling sine
        // Starts at 135 Hz and settles towards 45.
        const double f = 45 + 90 * std::exp(-t * 30);
        return std::sin(2 * kPi * f * t) * std::exp(-t * 9);
    }
    }
}

} // namespace

std::vector<float> AudioSynth::render(int seed, int durationSec)
{
    Random random(static_cast<uint64_t>(seed) + 1);
    const auto &scale = kScales[static_cast<size_t>(random.below(4))];
    const auto &progression = kProgressions[static_cast<size_t>(random.below(4))];
    const int root = 50 + random.below(10);
    // Seconds per beat, for a tempo of 84 to 139 beats a minute.
    const double beat = 60.0 / (84 + random.below(56));
    const double bar = beat * 4;
    const double total = durationSec;

    // A two-bar motif of eighth notes, varied on each repetition.
    std::array<int, 16> motif{};
    // About a fifth of the steps are rests, marked -1; the others are scale steps 0 to 6.
    for (auto &step : motif)
        step = random.below(10) < 2 ? -1 : random.below(7);

    std::vector<Note> notes;
    // The last bar may run past the end; the mixing loop cuts it off.
    for (int barIndex = 0; barIndex * bar < total; ++barIndex) {
        const double barStart = barIndex * bar;
        const int degree = progression[static_cast<size_t>(barIndex % 4)];
        const int chordRoot = root + scale[static_cast<size_t>(degree % 7)] - 12;
        notes.push_back({barStart, bar, frequency(chordRoot), 0.32, 1});
        for (int k = 0; k < 3; ++k) {
            // Every second scale step from the chord root, wrapped into the scale: degree 4 gives
            // steps 4, 6 and 1.
            const int tone = scale[static_cast<size_t>((degree + 2 * k) % 7)];
            notes.push_back({barStart, bar, frequency(root + tone), 0.07, 2});
        }
        for (int b = 0; b < 4; ++b) {
            // Kick on the first and third beats, hats halfway between beats.
            if (b % 2 == 0)
                notes.push_back({barStart + b * beat, 0.4, 0, 0.45, 4});
            notes.push_back({barStart + (b + 0.5) * beat, 0.1, 0, 0.08, 3});
        }
        for (int e = 0; e < 8; ++e) {
            int step = motif[static_cast<size_t>((barIndex % 2) * 8 + e)];
            if (step < 0)
                continue;
            // In every fourth bar about a third of the notes move two steps on, so that the phrase
            // ends differently.
            if (barIndex % 4 == 3 && random.below(3) == 0)
                step = (step + 2) % 7;
            // Step 5 over degree 4 makes 9, which wraps to scale step 2 an octave higher.
            const int octave = step + degree >= 7 ? 12 : 0;
            const int midi = root + 12 + scale[static_cast<size_t>((step + degree) % 7)] + octave;
            notes.push_back({barStart + e * beat / 2, beat, frequency(midi), 0.28, 0});
        }
    }

    const size_t frames = static_cast<size_t>(total * sampleRate);
    std::vector<float> out(frames * channels, 0.0f);
    const std::array<double, 5> pan = {0.35, 0.5, 0.5, 0.75, 0.5};
    for (const auto &note : notes) {
        const size_t first = static_cast<size_t>(note.start * sampleRate);
        const size_t count = static_cast<size_t>(note.length * sampleRate);
        const double right = pan[static_cast<size_t>(note.voice)];
        for (size_t i = 0; i < count && first + i < frames; ++i) {
            const double value = note.gain * voiceSample(note, static_cast<double>(i) / sampleRate);
            // A pan of 0.5 leaves both sides at full gain; the lead's 0.35 gives 1.3 on the left
            // and 0.7 on the right. The fixed 2 assumes stereo.
            out[(first + i) * 2] += static_cast<float>(value * (1 - right) * 2);
            out[(first + i) * 2 + 1] += static_cast<float>(value * right * 2);
        }
    }

    float peak = 0.0f;
    for (float sample : out)
        peak = std::max(peak, std::fabs(sample));
    // Overlapping notes can add up beyond 1, so the loudest sample is scaled to 0.8; silence is
    // left alone to avoid dividing by zero.
    const float gain = peak > 0 ? 0.8f / peak : 1.0f;
    // Half a second at each end. Durations are whole seconds, so even a one-second piece has room
    // for both fades.
    const size_t fade = sampleRate / 2;
    for (size_t i = 0; i < frames; ++i) {
        float envelope = 1.0f;
        if (i < fade)
            envelope = static_cast<float>(i) / fade;
        else if (frames - i < fade)
            envelope = static_cast<float>(frames - i) / fade;
        out[i * 2] *= gain * envelope;
        out[i * 2 + 1] *= gain * envelope;
    }
    return out;
}

} // namespace orvo::standin
