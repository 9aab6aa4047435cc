#pragma once

#include <vector>

#include "platform/sound_library.h"

namespace sb {

/// The shape of one synthesized wave.
enum class Waveform { Sine, Square, Triangle, Noise };

/// A placeholder sound made in code: a tone gliding from one pitch to another, or a noise burst.
struct Tone {
    Waveform wave = Waveform::Sine;
    /// Pitch at the start and at the end, Hz (ignored by noise).
    float startHz = 440;
    float endHz = 440;
    float seconds = 0.15f;
    /// Peak level 0..1.
    float volume = 0.5f;
};

/// Renders `tone` as a mono clip with a short fade in and a fade out, so it starts and stops
/// without a click. The same tone always gives the same samples.
SoundClip SynthesizeTone(const Tone& tone, int sampleRate = 44100);

/// How one layer's level moves over its length: up from silence in `attack` seconds, level for
/// `hold` seconds, then down to silence at its end along (1 - t)^`decayPower` (1 falls in a
/// straight line, larger numbers fall fast and ring on quietly: a pluck or a hit).
struct Envelope {
    float attack = 0.003f;
    float hold = 0;
    float decayPower = 1;
};

/// A one-pole filter over a layer, mostly to colour noise: low-pass keeps what lies below the
/// cutoff (a rumble, a thud), high-pass what lies above (a hiss, a crack).
enum class Filter { None, LowPass, HighPass };

/// One voice of a clip.
struct Layer {
    Waveform wave = Waveform::Sine;
    /// Pitch at the layer's start and end, Hz; the glide is exponential (even in musical
    /// steps), as a falling zap or a rising whistle sounds. Ignored by noise.
    float startHz = 440;
    float endHz = 440;
    /// When the layer begins within the clip, and how long it lasts, seconds.
    float start = 0;
    float seconds = 0.15f;
    /// Loudness relative to the clip's other layers; the clip is scaled as a whole afterwards.
    float level = 1;
    Envelope envelope;
    Filter filter = Filter::None;
    /// Filter cutoff at the layer's start and end, Hz (0 at the end: no sweep).
    float cutoffHz = 1000;
    float cutoffEndHz = 0;
    /// Pitch wobble: rate in Hz and depth as a fraction of the pitch (0.02 is a slight warble).
    float vibratoHz = 0;
    float vibratoDepth = 0;
    /// Noise with another seed sounds the same but does not add up with this one.
    unsigned seed = 1;
};

/// A clip made of layers mixed together and scaled so its loudest sample reaches `peak` of full
/// scale (at most 0.9, so nothing ever clips).
struct ClipDesign {
    std::vector<Layer> layers;
    float peak = 0.7f;
};

/// Renders `design` as a mono clip: the layers summed, the mix scaled to the design's peak, and
/// a fade at both ends so it starts and stops on silence. The same design gives the same
/// samples. Layers running past 10 seconds are cut there; bad numbers give silence, not noise.
SoundClip Synthesize(const ClipDesign& design, int sampleRate = 44100);

}  // namespace sb
