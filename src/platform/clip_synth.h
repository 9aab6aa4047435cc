#pragma once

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

}  // namespace sb
