#include "scenes/arena_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/runtime.h"
#include "scenes/game_art.h"

namespace sb {

namespace {

std::uint8_t Byte(float unit) {
    return static_cast<std::uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255 + 0.5f);
}

// A white rectangle with corners rounded by `radius` pixels and a frame of `frame` pixels in
// `frameShade` of white.
SpriteImage RoundedBox(int width, int height, float radius, int frame, float frameShade) {
    SpriteImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance outside the rounded outline, negative inside.
            const float dx = std::max({radius - x - 0.5f, x + 0.5f - (width - radius), 0.0f});
            const float dy = std::max({radius - y - 0.5f, y + 0.5f - (height - radius), 0.0f});
            const float outside = std::sqrt(dx * dx + dy * dy) - radius;
            const bool inFrame = outside > -frame || x < frame || y < frame || x >= width - frame ||
                                 y >= height - frame;
            const float shade = inFrame ? frameShade : 1.0f;
            std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>((y * width + x) * 4)];
            pixel[0] = pixel[1] = pixel[2] = Byte(shade);
            pixel[3] = Byte(std::clamp(0.5f - outside, 0.0f, 1.0f));
        }
    }
    return image;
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
    return art::Hero(hero);
}

void RegisterArenaArt(Runtime& runtime) {
    runtime.Sprites().Add(kPadSprite, RoundedBox(150, 112, 28, 5, 0.7f));
}

}  // namespace sb
