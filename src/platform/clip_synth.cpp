#include "platform/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sb {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// A 5 ms ramp at each end is too short to hear as a fade but removes the click of a hard edge.
constexpr double kRampSeconds = 0.005;
// Longest clip worth synthesizing; anything longer is a mistake in the caller's numbers.
constexpr double kMaxSeconds = 10;

double Wave(Waveform wave, double phase, std::uint32_t& noise) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Waveform::Triangle:
            return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        case Waveform::Noise:
            // xorshift32: cheap, and seeded the same every time so clips are reproducible.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<double>(noise) / 2147483648.0 - 1.0;
    }
    return 0;
}

}  // namespace

SoundClip SynthesizeTone(const Tone& tone, int sampleRate) {
    SoundClip clip;
    clip.sampleRate = std::clamp(sampleRate, 8000, 192000);
    const double seconds =
        std::isfinite(tone.seconds) ? std::clamp<double>(tone.seconds, 0, kMaxSeconds) : 0;
    const double volume = std::isfinite(tone.volume) ? std::clamp<double>(tone.volume, 0, 1) : 0;
    const auto count = static_cast<std::size_t>(seconds * clip.sampleRate);
    clip.samples.resize(count);
    const double ramp = std::max(1.0, kRampSeconds * clip.sampleRate);
    const double startHz = std::isfinite(tone.startHz) ? tone.startHz : 0;
    const double endHz = std::isfinite(tone.endHz) ? tone.endHz : 0;
    std::uint32_t noise = 0x9E3779B9u;
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0;
        const double hz = startHz + (endHz - startHz) * t;
        const double fromStart = static_cast<double>(i);
        const double fromEnd = static_cast<double>(count - 1 - i);
        const double envelope = std::min({1.0, fromStart / ramp, fromEnd / ramp}) * (1.0 - 0.6 * t);
        const double value = Wave(tone.wave, phase, noise) * envelope * volume;
        clip.samples[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
        phase += hz / clip.sampleRate;
        phase -= std::floor(phase);
    }
    return clip;
}

}  // namespace sb
