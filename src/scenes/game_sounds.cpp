#include "scenes/game_sounds.h"

#include <future>
#include <map>
#include <system_error>

#include "platform/clip_synth.h"
#include "platform/runtime.h"

namespace sb {

namespace {

// One mix level for the whole game: blasts at this peak, quieter sounds below it.
constexpr float kLoud = 0.7f;
constexpr float kSoft = 0.5f;

Layer Tone(Waveform wave, float fromHz, float toHz, float start, float seconds, float level,
           float decayPower = 1) {
    Layer layer;
    layer.wave = wave;
    layer.startHz = fromHz;
    layer.endHz = toHz;
    layer.start = start;
    layer.seconds = seconds;
    layer.level = level;
    layer.envelope.decayPower = decayPower;
    return layer;
}

Layer Noise(Filter filter, float cutoffHz, float cutoffEndHz, float start, float seconds,
            float level, float decayPower, unsigned seed) {
    Layer layer = Tone(Waveform::Noise, 0, 0, start, seconds, level, decayPower);
    layer.filter = filter;
    layer.cutoffHz = cutoffHz;
    layer.cutoffEndHz = cutoffEndHz;
    layer.seed = seed;
    return layer;
}

// A note of a tune: a quick attack and a ringing fall.
Layer Note(Waveform wave, float hz, float start, float seconds, float level) {
    Layer layer = Tone(wave, hz, hz, start, seconds, level, 2.5f);
    layer.envelope.attack = 0.004f;
    return layer;
}

constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kC6 = 1046.5f, kE6 = 1318.5f,
                kG6 = 1568.0f;

std::map<std::string, ClipDesign> Designs() {
    std::map<std::string, ClipDesign> designs;
    // Thor: a thunder crack, bright noise over a falling electric zap.
    designs[sound::Blast(Hero::Thor)] = {{Noise(Filter::HighPass, 2500, 800, 0, 0.26f, 1.0f, 3, 11),
                                          Tone(Waveform::Square, 1800, 260, 0, 0.22f, 0.35f, 1.5f),
                                          Noise(Filter::LowPass, 300, 0, 0.02f, 0.3f, 0.7f, 2, 12)},
                                         kLoud};
    // Captain: a ringing metal ting and a short whoosh, the shield leaving the arm.
    {
        Layer ting = Note(Waveform::Triangle, 1320, 0, 0.32f, 1.0f);
        Layer overtone = Note(Waveform::Sine, 3170, 0, 0.2f, 0.4f);
        Layer whoosh = Noise(Filter::LowPass, 600, 3000, 0, 0.18f, 0.5f, 1.2f, 21);
        whoosh.envelope.attack = 0.04f;
        designs[sound::Blast(Hero::Captain)] = {{ting, overtone, whoosh}, kLoud};
    }
    // Hulk: a low, heavy thump.
    designs[sound::Blast(Hero::Hulk)] = {
        {Tone(Waveform::Sine, 170, 42, 0, 0.34f, 1.0f, 2),
         Noise(Filter::LowPass, 500, 120, 0, 0.22f, 0.8f, 2.5f, 31),
         Tone(Waveform::Triangle, 90, 50, 0, 0.2f, 0.4f, 2)},
        kLoud};
    // Iron: a rising repulsor whine with a warble.
    {
        Layer beam = Tone(Waveform::Square, 520, 2100, 0, 0.24f, 0.45f, 1.3f);
        beam.vibratoHz = 38;
        beam.vibratoDepth = 0.04f;
        Layer body = Tone(Waveform::Sine, 260, 1050, 0, 0.24f, 0.8f, 1.3f);
        Layer hiss = Noise(Filter::HighPass, 4000, 0, 0, 0.12f, 0.25f, 2, 41);
        designs[sound::Blast(Hero::Iron)] = {{beam, body, hiss}, kLoud};
    }
    // The enemy: a dark, grinding throw, longer than any hero's.
    {
        Layer growl = Tone(Waveform::Square, 110, 52, 0, 0.5f, 0.5f, 1.5f);
        growl.vibratoHz = 9;
        growl.vibratoDepth = 0.06f;
        designs[sound::kThanosBlast] = {{growl, Tone(Waveform::Sine, 82, 40, 0, 0.5f, 0.8f, 1.5f),
                                         Noise(Filter::LowPass, 900, 150, 0, 0.45f, 0.6f, 2, 51)},
                                        kLoud};
    }
    // Arena buttons and bases: a bright two-step blip.
    designs[sound::kArenaButton] = {{Note(Waveform::Triangle, 880, 0, 0.06f, 1.0f),
                                     Note(Waveform::Triangle, 1320, 0.045f, 0.08f, 1.0f)},
                                    kSoft};
    // Menu: a short wooden tick.
    designs[sound::kMenuClick] = {{Note(Waveform::Sine, 1500, 0, 0.05f, 1.0f),
                                   Noise(Filter::HighPass, 3000, 0, 0, 0.012f, 0.6f, 2, 61)},
                                  kSoft};
    // Galaxian buttons: a soft rising pop.
    designs[sound::kGalaxianButton] = {{Tone(Waveform::Sine, 520, 900, 0, 0.08f, 1.0f, 1.5f)},
                                       kSoft};
    // Paddle: a springy bounce.
    {
        Layer boing = Tone(Waveform::Triangle, 420, 300, 0, 0.14f, 1.0f, 1.8f);
        boing.vibratoHz = 30;
        boing.vibratoDepth = 0.05f;
        designs[sound::kPaddle] = {{boing, Note(Waveform::Sine, 840, 0, 0.05f, 0.3f)}, kSoft};
    }
    // Goal: a quick rising arpeggio.
    designs[sound::kGoal] = {{Note(Waveform::Square, kC5, 0, 0.16f, 0.45f),
                              Note(Waveform::Square, kE5, 0.1f, 0.16f, 0.45f),
                              Note(Waveform::Square, kG5, 0.2f, 0.28f, 0.45f),
                              Note(Waveform::Triangle, kC6, 0.2f, 0.28f, 0.6f)},
                             kLoud};
    // Win: a fanfare, and with it a shimmer of bells in the same key.
    designs[sound::kWin] = {
        {Note(Waveform::Square, kC5, 0, 0.2f, 0.4f), Note(Waveform::Square, kE5, 0.15f, 0.2f, 0.4f),
         Note(Waveform::Square, kG5, 0.3f, 0.2f, 0.4f),
         Note(Waveform::Square, kC6, 0.45f, 0.6f, 0.45f),
         Note(Waveform::Triangle, kC5 / 2, 0.45f, 0.6f, 0.6f)},
        kLoud};
    designs[sound::kWin2] = {
        {Note(Waveform::Sine, kE6, 0.05f, 0.9f, 0.5f), Note(Waveform::Sine, kG6, 0.25f, 0.8f, 0.4f),
         Note(Waveform::Sine, kC6 * 2, 0.45f, 0.7f, 0.35f),
         Noise(Filter::HighPass, 6000, 0, 0, 1.0f, 0.12f, 1.5f, 71)},
        kSoft};
    // The spare shot: a plain laser pew.
    designs[sound::kShoot] = {{Tone(Waveform::Square, 1400, 380, 0, 0.15f, 0.5f, 1.4f),
                               Tone(Waveform::Sine, 700, 190, 0, 0.15f, 0.6f, 1.4f)},
                              kLoud};
    return designs;
}

const std::map<std::string, ClipDesign>& AllDesigns() {
    static const std::map<std::string, ClipDesign> designs = Designs();
    return designs;
}

}  // namespace

void RegisterGameSounds(Runtime& runtime) {
    const auto make = [] {
        std::map<std::string, SoundClip> clips;
        for (const auto& [name, design] : AllDesigns()) clips.emplace(name, Synthesize(design));
        return clips;
    };
    // Synthesizing takes as long as the rest of start-up together; on another thread it is
    // done before a player can press anything. Without a thread, here and now.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page has no threads (and std::async never returns there): the clips are made once its
    // first frame is on screen (see SoundLibrary::Settle), or at the first sound.
    runtime.Clips().AddLater(std::async(std::launch::deferred, make));
#else
    try {
        runtime.Clips().AddLater(std::async(std::launch::async, make));
    } catch (const std::system_error&) {
        for (auto& [name, clip] : make()) runtime.Clips().Add(name, std::move(clip));
    }
#endif
}

namespace sound {

std::string Blast(Hero hero) {
    return std::string(Info(hero).name) + "Blast";
}

std::vector<std::string> AllClips() {
    std::vector<std::string> names;
    for (const Hero hero : kHeroes) names.push_back(Blast(hero));
    for (const char* name : {kThanosBlast, kArenaButton, kMenuClick, kGalaxianButton, kPaddle,
                             kGoal, kWin, kWin2, kShoot})
        names.emplace_back(name);
    return names;
}

SoundClip Make(const std::string& name) {
    const auto it = AllDesigns().find(name);
    return it == AllDesigns().end() ? SoundClip{} : Synthesize(it->second);
}

}  // namespace sound

}  // namespace sb
