/*
 * Measures the game's synthesised sound clips by their samples, without playing them. Peak and
 * MeanLevel give loudness as a share of full scale, and Correlation tells how alike two waveforms
 * are. The first test reads clips that RegisterGameSounds put into a Runtime; the others call
 * sound::Make directly, which needs no runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/runtime.h"
#include "scenes/game_sounds.h"

namespace sb {
namespace {

constexpr double kFullScale = 32767;

// The loudest sample in either direction: a clip reaching 16384 gives about 0.5. An empty clip
// gives 0.
double Peak(const SoundClip& clip) {
    int peak = 0;
    for (const std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / kFullScale;
}

// The caller keeps `from + count` within the clip and `count` above zero, as neither is checked
// here.
double MeanLevel(const SoundClip& clip, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += std::abs(clip.samples[i]);
    return sum / static_cast<double>(count) / kFullScale;
}

// Compares the shapes of two waves over the shorter length, with volume divided out: 1 is the same
// wave, -1 the same one inverted, near 0 unrelated. A silent stretch returns 1, so it fails the
// test for difference.
double Correlation(const SoundClip& a, const SoundClip& b) {
    const std::size_t n = std::min(a.samples.size(), b.samples.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a.samples[i]) * b.samples[i];
        aa += static_cast<double>(a.samples[i]) * a.samples[i];
        bb += static_cast<double>(b.samples[i]) * b.samples[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 1;
}

TEST(GameSounds, EverySlotHasAShortClipAtOneMixLevelThatNeverClips) {
    Runtime runtime;
    RegisterGameSounds(runtime);
    for (const std::string& name : sound::AllClips()) {
        const SoundClip* clip = runtime.Clips().Find(name);
        ASSERT_NE(clip, nullptr) << name;
        const double seconds =
            static_cast<double>(clip->samples.size()) / static_cast<double>(clip->sampleRate);
        EXPECT_GE(seconds, 0.03) << name;
        EXPECT_LE(seconds, 1.5) << name << " is a sound effect, not a song";
        const double peak = Peak(*clip);
        EXPECT_LT(peak, 0.9) << name;
        EXPECT_GT(peak, 0.45) << name << " is heard beside the others";
    }
}

TEST(GameSounds, ClipsStartAndEndOnSilence) {
    for (const std::string& name : sound::AllClips()) {
        const SoundClip clip = sound::Make(name);
        // Guards front() and back() against an empty clip, and leaves room for the edge windows
        // below: at 44100 samples a second, two milliseconds are 88 samples.
        ASSERT_GT(clip.samples.size(), 400u) << name;
        const double peak = Peak(clip);
        EXPECT_LE(std::abs(clip.samples.front()) / kFullScale, 0.01) << name;
        EXPECT_LE(std::abs(clip.samples.back()) / kFullScale, 0.01) << name;
        // Within the first and last two milliseconds the sound is still swelling or fading.
        const std::size_t edge = static_cast<std::size_t>(clip.sampleRate / 500);
        EXPECT_LT(MeanLevel(clip, 0, edge), 0.15 * peak) << name << " starts with a click";
        EXPECT_LT(MeanLevel(clip, clip.samples.size() - edge, edge), 0.15 * peak)
            << name << " ends with a click";
    }
}

TEST(GameSounds, EachSlotSoundsDifferentAndTheSameEveryTime) {
    const std::vector<std::string> names = sound::AllClips();
    std::vector<SoundClip> clips;
    for (const std::string& name : names) clips.push_back(sound::Make(name));
    for (std::size_t a = 0; a < clips.size(); ++a) {
        // A second making must match sample for sample, so any randomness in the synthesis has to
        // repeat.
        EXPECT_EQ(clips[a].samples, sound::Make(names[a]).samples) << names[a];
        for (std::size_t b = a + 1; b < clips.size(); ++b)
            EXPECT_LT(std::abs(Correlation(clips[a], clips[b])), 0.6)
                << names[a] << " and " << names[b] << " sound alike";
    }
    // An unknown name yields an empty clip.
    EXPECT_TRUE(sound::Make("NoSuchSound").samples.empty());
}

}  // namespace
}  // namespace sb
