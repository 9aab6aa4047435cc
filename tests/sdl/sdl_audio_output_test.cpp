/*
 * Checks which play requests an SDL audio output starts, how the SDL backend carries on when no
 * audio driver can be opened, and what samples the tone synthesizer produces. In the first test
 * Audio owns the output, while the clip library stays with the test and is changed between plays.
 * Started() counts the plays that were begun, so it tells a skipped clip from a heard one.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "platform/clip_synth.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_backend.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

TEST(SdlAudioOutput, PlaysLibraryClipsAndHonoursThePause) {
    SoundLibrary clips;
    clips.Add("click", SynthesizeTone({Waveform::Square, 880, 660, 0.05f, 0.4f}, 22050));
    std::string error;
    std::unique_ptr<SdlAudioOutput> opened = SdlAudioOutput::Open(clips, error);
    ASSERT_NE(opened, nullptr) << error;
    // Taken before the move: Audio owns the output from the next line on, so this reference is
    // valid only while audio lives.
    SdlAudioOutput& output = *opened;
    Audio audio(std::move(opened));

    audio.Play("click");
    audio.Play("no such clip");
    EXPECT_EQ(output.Started(), 1) << "unknown clips are skipped";

    audio.SetPaused(true);
    EXPECT_FALSE(audio.Play("click"));
    output.Play("click");  // even asked directly, the paused output stays silent
    EXPECT_EQ(output.Started(), 1);
    audio.SetPaused(false);

    // A scene registering the name again with other samples is heard with the new ones.
    clips.Add("click", SynthesizeTone({Waveform::Noise, 0, 0, 0.02f, 0.3f}));
    // A clip without samples starts nothing, so of the two plays below just "click" counts and
    // Started() goes from 1 to 2.
    clips.Add("empty", SoundClip{44100, {}});
    audio.Play("click");
    audio.Play("empty");
    EXPECT_EQ(output.Started(), 2);
}

TEST(SdlAudioOutput, NoAudioDeviceMeansOneLogLineAndASilentGame) {
    // Stronger than the SDL_AUDIODRIVER=dummy the tests run with.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    std::string error;
    BackendConfig config;
    config.window = {"test", 64, 64, false, false, {}};
    std::unique_ptr<SdlBackend> backend = SdlBackend::Open(config, error);
    ASSERT_NE(backend, nullptr) << error;
    Runtime runtime;
    std::vector<std::string> lines;
    runtime.DebugLog().AddSink([&lines](const std::string& line) { lines.push_back(line); });
    backend->Attach(runtime);
    // Dropped only after Attach, so the bad driver name is in force while the backend sets up but
    // does not carry over into later tests.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);

    // The other line names the renderer.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("no audio device (", 0), 0u) << lines[1];
    EXPECT_TRUE(runtime.Sound().Play("anything")) << "plays still count";
    backend->Detach(runtime);
}

TEST(ClipSynth, TonesAreReproducibleAndStartAndEndQuietly) {
    const Tone tones[] = {
        {Waveform::Sine, 440, 880, 0.2f, 0.8f},
        {Waveform::Square, 220, 220, 0.1f, 0.5f},
        {Waveform::Triangle, 300, 100, 0.1f, 1.0f},
        {Waveform::Noise, 0, 0, 0.1f, 0.5f},
    };
    for (const Tone& tone : tones) {
        const SoundClip clip = SynthesizeTone(tone, 44100);
        ASSERT_EQ(clip.samples.size(), static_cast<std::size_t>(tone.seconds * 44100))
            << static_cast<int>(tone.wave);
        EXPECT_EQ(clip.samples, SynthesizeTone(tone, 44100).samples);
        // Of a full scale of 32767 both ends stay below 200, so even a square wave or noise does
        // not begin or stop with a click.
        EXPECT_LT(std::abs(clip.samples.front()), 200);
        EXPECT_LT(std::abs(clip.samples.back()), 200);
        int peak = 0;
        for (const std::int16_t s : clip.samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        // At volume 0.5 the peak must lie above 8191.75 and may reach 16384.5; the extra 1 leaves
        // room for rounding.
        EXPECT_GT(peak, 32767 * tone.volume * 0.5f);
        EXPECT_LE(peak, 32767 * tone.volume + 1);
    }
    EXPECT_TRUE(SynthesizeTone({Waveform::Sine, 440, 440, -1, 0.5f}).samples.empty());
    EXPECT_TRUE(SynthesizeTone({Waveform::Sine, 440, 440, NAN, 0.5f}).samples.empty());
    EXPECT_EQ(SynthesizeTone({Waveform::Sine, 440, 440, 1e9f, 0.5f}).samples.size(), 10u * 44100)
        << "capped";
}

}  // namespace
}  // namespace sb
