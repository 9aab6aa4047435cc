/*
 * Judges synthesized sound by measuring it instead of comparing sample lists. Peak gives the
 * loudness of a stretch and Crossings counts sign changes as a measure of pitch. The tests
 * describe layers, synthesize them at a chosen sample rate and measure windows given as sample
 * indices, which are seconds times that rate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/clip_synth.h"

namespace sb {
namespace {

// Loudest sample from `from` up to `to` (0: the end).
int Peak(const SoundClip& clip, std::size_t from = 0, std::size_t to = 0) {
    const auto& samples = clip.samples;
    // Positions past the end are clamped to it, so an empty clip or a window beyond the samples
    // gives a peak of 0.
    const auto at = [&](std::size_t i) {
        return samples.begin() + static_cast<std::ptrdiff_t>(std::min(i, samples.size()));
    };
    int peak = 0;
    for (auto it = at(from); it < (to == 0 ? samples.end() : at(to)); ++it)
        peak = std::max(peak, std::abs(static_cast<int>(*it)));
    return peak;
}

// A tone crosses zero twice per cycle, so 200 Hz gives about 40 crossings in a tenth of a second.
// Zero counts as positive. `to` is not clamped and must not exceed the sample count.
int Crossings(const SoundClip& clip, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
    return crossings;
}

TEST(ClipSynth, LayersMixAtTheirStartsAndTheMixIsScaledToItsPeak) {
    Layer low;
    low.startHz = low.endHz = 200;
    low.seconds = 0.2f;
    Layer late = low;
    // The late layer covers 0.3 to 0.5 seconds, samples 3000 to 5000, while the low one ends at
    // sample 2000.
    late.start = 0.3f;
    late.level = 5;
    const SoundClip clip = Synthesize({{low, late}, 0.5f}, 10000);
    ASSERT_EQ(clip.samples.size(), 5000u) << "as long as the last layer reaches";
    EXPECT_NEAR(Peak(clip), 0.5 * 32767, 2);
    EXPECT_EQ(Peak(clip, 2100, 2900), 0) << "silence between the layers";
    EXPECT_LT(Peak(clip, 0, 2000), Peak(clip, 3000)) << "levels are relative";

    EXPECT_NEAR(Peak(Synthesize({{low}, 3.0f}, 10000)), 0.9 * 32767, 2) << "never above 0.9";
    EXPECT_TRUE(Synthesize({}).samples.empty());
}

TEST(ClipSynth, AGlideRisesInPitchAndFilteredNoiseKeepsItsBand) {
    Layer glide;
    glide.startHz = 200;
    glide.endHz = 1600;
    glide.seconds = 1;
    const SoundClip rising = Synthesize({{glide}}, 20000);
    // Three octaves: eight times the crossings in the last tenth as in the first.
    const double ratio = static_cast<double>(Crossings(rising, 18000, 20000)) /
                         static_cast<double>(Crossings(rising, 0, 2000));
    // The two windows lie 0.9 seconds apart, so the ratio is 8 to the power 0.9, about 6.5, which
    // the tolerance admits.
    EXPECT_NEAR(ratio, 7.0, 1.5) << "an exponential glide sits at about 7x by its last tenth";

    Layer hiss;
    hiss.wave = Waveform::Noise;
    hiss.seconds = 0.5f;
    hiss.filter = Filter::HighPass;
    hiss.cutoffHz = 5000;
    Layer rumble = hiss;
    rumble.filter = Filter::LowPass;
    rumble.cutoffHz = 200;
    const SoundClip high = Synthesize({{hiss}}, 20000);
    const SoundClip low = Synthesize({{rumble}}, 20000);
    EXPECT_GT(Crossings(high, 1000, 9000), 4 * Crossings(low, 1000, 9000));
}

TEST(ClipSynth, BadNumbersGiveSilenceNotNoise) {
    Layer bad;
    bad.startHz = NAN;
    bad.endHz = -5;
    bad.seconds = INFINITY;
    bad.level = NAN;
    bad.start = -1;
    bad.envelope = {NAN, -1, NAN};
    bad.cutoffHz = NAN;
    const SoundClip clip = Synthesize({{bad}, NAN}, 8000);
    // A clip of zeros and a clip without samples both pass here.
    EXPECT_EQ(Peak(clip), 0);
    Layer huge;
    huge.seconds = 1e9f;
    EXPECT_EQ(Synthesize({{huge}}, 8000).samples.size(), 80000u) << "cut at ten seconds";
}

}  // namespace
}  // namespace sb
