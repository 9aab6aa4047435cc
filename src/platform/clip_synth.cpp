/*
 * Renders sounds from numbers into 16-bit samples, by two separate paths that share one wave
 * generator. A design is mixed in doubles: the clip's length is found first, each layer is added
 * into the mix, then the ends are faded and the whole is scaled to the peak. A single tone is
 * written sample by sample with its own envelope and is not rescaled. No state outlives a call,
 * which is why equal input gives equal samples.
 */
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

// Expects `phase` as a fraction of one cycle, 0 to 1, so callers wrap it after each step. Noise
// ignores the phase and advances `noise` instead, once per call.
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

// NaN and infinity are replaced before any clamp, since std::clamp would let a NaN through into
// the samples.
double Finite(float value, double fallback = 0) {
    return std::isfinite(value) ? value : fallback;
}

/// `base` to the power `exponent` (0.1 to 16): multiplications and a square root for the
/// whole and half powers the designs use, the general power otherwise. Called for every sample.
double Power(double base, double exponent) {
    const double twice = exponent * 2;
    if (twice != std::floor(twice)) return std::pow(base, exponent);
    // For 2.5, twice is 5 and 5 - 4 leaves 1, so the result starts at the square root and is
    // multiplied by `base` two times.
    double result = twice - 2 * std::floor(exponent) > 0 ? std::sqrt(base) : 1.0;
    for (int i = static_cast<int>(exponent); i > 0; --i) result *= base;
    return result;
}

// With attack 0.1, hold 0.2 and power 2 over 0.5 seconds, the fall lasts 0.2; at t = 0.4 half of
// it is left, giving a level of 0.25.
double EnvelopeAt(const Envelope& envelope, double t, double seconds) {
    const double attack = std::max(0.0, Finite(envelope.attack));
    const double hold = std::max(0.0, Finite(envelope.hold));
    // A zero attack never gets here, as t is not negative, so there is no division by zero.
    if (t < attack) return t / attack;
    const double fall = seconds - attack - hold;
    if (t < attack + hold || fall <= 0) return 1;
    const double rest = std::clamp(1.0 - (t - attack - hold) / fall, 0.0, 1.0);
    return Power(rest, std::clamp(Finite(envelope.decayPower, 1), 0.1, 16.0));
}

// Adds one layer into `mix`, which already has the clip's length.
void AddLayer(const Layer& layer, int sampleRate, std::vector<double>& mix) {
    const double seconds = std::clamp(Finite(layer.seconds), 0.0, kMaxSeconds);
    const double start = std::clamp(Finite(layer.start), 0.0, kMaxSeconds);
    const double level = std::clamp(Finite(layer.level), 0.0, 100.0);
    const auto first = static_cast<std::size_t>(start * sampleRate);
    const auto count = static_cast<std::size_t>(seconds * sampleRate);
    // Also keeps the per-sample roots below from dividing by a zero count.
    if (count == 0 || level == 0) return;
    // A glide is exponential between positive pitches; anything else holds the start pitch.
    const double startHz = std::clamp(Finite(layer.startHz), 0.0, sampleRate / 2.0);
    const double endHz = std::clamp(Finite(layer.endHz, startHz), 0.0, sampleRate / 2.0);
    const double ratio = startHz > 0 && endHz > 0 ? endHz / startHz : 1;
    const double cutoff = std::clamp(Finite(layer.cutoffHz, 1000), 10.0, sampleRate / 2.0);
    // An end cutoff of zero or less, or NaN, takes the start cutoff, which makes the factor per
    // sample 1: no sweep.
    const double cutoffEnd = layer.cutoffEndHz > 0
                                 ? std::clamp(Finite(layer.cutoffEndHz), 10.0, sampleRate / 2.0)
                                 : cutoff;
    const double vibratoHz = std::clamp(Finite(layer.vibratoHz), 0.0, 100.0);
    const double vibratoDepth = std::clamp(Finite(layer.vibratoDepth), 0.0, 0.5);
    std::uint32_t noise = 0x9E3779B9u ^ (layer.seed * 0x85EBCA6Bu);
    // Xorshift maps zero to zero, so a zero state would give a constant instead of noise.
    if (noise == 0) noise = 1;
    double phase = 0;
    double low = 0;
    // The glides are exponential: one factor per sample, not a power of its own for each.
    const double glidePerSample = std::pow(ratio, 1.0 / static_cast<double>(count));
    const double cutoffPerSample = std::pow(cutoffEnd / cutoff, 1.0 / static_cast<double>(count));
    double glide = startHz;
    double fc = cutoff;
    // The mix ends at the length limit, so a layer reaching past it is cut here rather than
    // written out of bounds.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double hz = glide;
        glide *= glidePerSample;
        if (vibratoDepth > 0) hz *= 1 + vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
        double value = Wave(layer.wave, phase, noise);
        if (layer.filter != Filter::None) {
            // `low` moves a fraction of the way to each new value, a larger one for a higher
            // cutoff; high-pass is what that smoothing leaves over.
            low += (1 - std::exp(-kTwoPi * fc / sampleRate)) * (value - low);
            value = layer.filter == Filter::LowPass ? low : value - low;
        }
        fc *= cutoffPerSample;
        mix[first + i] += value * level * EnvelopeAt(layer.envelope, t, seconds);
        // The phase is accumulated rather than computed from t, so a changing pitch bends the wave
        // without a jump.
        phase += hz / sampleRate;
        phase -= std::floor(phase);
    }
}

}  // namespace

SoundClip Synthesize(const ClipDesign& design, int sampleRate) {
    SoundClip clip;
    clip.sampleRate = std::clamp(sampleRate, 8000, 192000);
    double length = 0;
    for (const Layer& layer : design.layers)
        length = std::max(length, std::clamp(Finite(layer.start), 0.0, kMaxSeconds) +
                                      std::clamp(Finite(layer.seconds), 0.0, kMaxSeconds));
    // A start of 9 and a length of 3 seconds reach 12, which is cut to 10.
    length = std::min(length, kMaxSeconds);
    std::vector<double> mix(static_cast<std::size_t>(length * clip.sampleRate), 0.0);
    for (const Layer& layer : design.layers) AddLayer(layer, clip.sampleRate, mix);

    // The ends fade whatever the layers did, so no clip starts or stops on a jump.
    const double fadeIn = std::max(1.0, kRampSeconds * clip.sampleRate);
    const double fadeOut = std::max(1.0, 2 * kRampSeconds * clip.sampleRate);
    const std::size_t count = mix.size();
    double loudest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double fromEnd = static_cast<double>(count - 1 - i);
        mix[i] *= std::min({1.0, static_cast<double>(i) / fadeIn, fromEnd / fadeOut});
        // Measured after the fade, so the peak is met by a sample that is really heard at that
        // level.
        loudest = std::max(loudest, std::abs(mix[i]));
    }
    const double peak = std::clamp(Finite(design.peak), 0.0, 0.9);
    // A loudest sample of 2 with a peak of 0.7 gives a gain of 0.35. A silent mix gets 0 instead
    // of a division by zero.
    const double gain = loudest > 0 ? peak / loudest : 0;
    clip.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        clip.samples[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0, 1.0) * 32767));
    return clip;
}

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
        // Runs from exactly 0 to exactly 1 over the clip; a single sample has no span to divide
        // by.
        const double t = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0;
        const double hz = startHz + (endHz - startHz) * t;
        const double fromStart = static_cast<double>(i);
        const double fromEnd = static_cast<double>(count - 1 - i);
        // Besides the ramps, the level sinks steadily towards 0.4 of its start, so a tone dies
        // away a little.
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
