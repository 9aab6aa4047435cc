#include "scenes/arena_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/runtime.h"

namespace sb {

namespace {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

std::uint8_t Byte(float unit) {
    return static_cast<std::uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255 + 0.5f);
}

// Every picture below is made by `paint` giving the colour of each pixel.
template <class Paint>
SpriteImage Picture(int width, int height, Paint paint) {
    SpriteImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color c = paint(x, y);
            std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>((y * width + x) * 4)];
            pixel[0] = Byte(c.r);
            pixel[1] = Byte(c.g);
            pixel[2] = Byte(c.b);
            pixel[3] = Byte(c.a);
        }
    }
    return image;
}

// A disc of `size` pixels; `nose` adds a pale wedge at the top, so a hero's facing shows.
SpriteImage Disc(int size, Color colour, bool nose) {
    const float centre = (size - 1) * 0.5f;
    const float radius = size * 0.5f;
    return Picture(size, size, [&](int x, int y) {
        const float dx = x - centre;
        const float dy = y - centre;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // One pixel of soft edge keeps the outline smooth when scaled.
        const float alpha = std::clamp(radius - distance, 0.0f, 1.0f);
        const bool inNose = dy < -radius * 0.35f && std::abs(dx) < (-dy - radius * 0.35f);
        const Color c = nose && inNose ? Color{1, 1, 1, 1} : colour;
        return Color{c.r, c.g, c.b, alpha * colour.a};
    });
}

// A white rectangle with corners rounded by `radius` pixels and a frame of `frame` pixels in
// `frameShade` of white (1: no visible frame).
SpriteImage RoundedBox(int width, int height, float radius, int frame, float frameShade) {
    return Picture(width, height, [&](int x, int y) {
        // Distance outside the rounded outline, negative inside.
        const float dx = std::max({radius - x - 0.5f, x + 0.5f - (width - radius), 0.0f});
        const float dy = std::max({radius - y - 0.5f, y + 0.5f - (height - radius), 0.0f});
        const float outside = std::sqrt(dx * dx + dy * dy) - radius;
        const float alpha = std::clamp(0.5f - outside, 0.0f, 1.0f);
        const bool inFrame =
            outside > -frame || x < frame || y < frame || x >= width - frame || y >= height - frame;
        const float shade = inFrame ? frameShade : 1.0f;
        return Color{shade, shade, shade, alpha};
    });
}

// A short tone gliding from `startHz` to `endHz`, mixed with some noise for a blast.
SoundClip Tone(float startHz, float endHz, float seconds, float noise) {
    SoundClip clip;
    clip.sampleRate = kSampleRate;
    const int count = static_cast<int>(seconds * kSampleRate);
    clip.samples.resize(static_cast<std::size_t>(count));
    std::uint32_t state = 0x9E3779B9u;
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const double hz = startHz + (endHz - startHz) * t;
        phase += hz / kSampleRate;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double hiss = static_cast<double>(state) / 2147483648.0 - 1.0;
        // Fast attack and a linear decay, so it starts and ends without a click.
        const double envelope = std::min(1.0, i / 200.0) * (1.0 - t);
        const double value = ((1 - noise) * std::sin(kTwoPi * phase) + noise * hiss) * envelope;
        clip.samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(value * 0.5 * 32767);
    }
    return clip;
}

}  // namespace

Color HeroColour(Hero hero) {
    // Yellow, blue, green, red, in roster order.
    static constexpr std::array<Color, 4> kColours{{
        {1.0f, 0.84f, 0.1f, 1},
        {0.2f, 0.45f, 1.0f, 1},
        {0.2f, 0.78f, 0.3f, 1},
        {0.9f, 0.2f, 0.2f, 1},
    }};
    return kColours[IndexOf(hero)];
}

std::string HeroSprite(Hero hero) {
    return "ArenaHero" + std::string(Info(hero).name);
}

std::string ProjectileSprite(Hero hero) {
    return "ArenaProjectile" + std::string(Info(hero).name);
}

std::string BlastClip(Hero hero) {
    return std::string(Info(hero).name) + "Blast";
}

void RegisterArenaArt(Runtime& runtime) {
    SpriteLibrary& sprites = runtime.Sprites();
    SoundLibrary& clips = runtime.Clips();
    float pitch = 700;
    for (const HeroInfo& info : kRoster) {
        sprites.Add(HeroSprite(info.hero), Disc(64, HeroColour(info.hero), true));
        sprites.Add(ProjectileSprite(info.hero), Disc(16, HeroColour(info.hero), false));
        clips.Add(BlastClip(info.hero), Tone(pitch, pitch * 0.4f, 0.18f, 0.3f));
        pitch += 90;
    }
    sprites.Add(kPadSprite, RoundedBox(150, 112, 28, 5, 0.7f));
    sprites.Add(kBaseSprite, RoundedBox(48, 48, 6, 5, 0.55f));
    sprites.Add(kDiscSprite, Disc(64, {1, 1, 1, 1}, false));
    clips.Add(kThanosBlastClip, Tone(220, 90, 0.35f, 0.5f));
    clips.Add(kButtonFxClip, Tone(1200, 1200, 0.05f, 0));
}

}  // namespace sb
