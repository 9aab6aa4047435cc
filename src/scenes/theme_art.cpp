#include "scenes/theme_art.h"

#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime.h"
#include "scenes/arena_art.h"
#include "scenes/pixel_art.h"

namespace sb {

namespace {

using pixel::Edge;
using pixel::Mix;
using pixel::Over;

// Small enough to draw in a blink at start-up, large enough to stay smooth when stretched
// over a screen (the renderer filters linearly).
constexpr int kWidth = 384;
constexpr int kHeight = 216;
constexpr float kPi = 3.14159265f;

/// Darker towards the corners, so the middle where the heroes play reads as the stage.
Color Vignette(Color c, float u, float v, float strength) {
    const float dx = u - 0.5f;
    const float dy = v - 0.5f;
    return pixel::Shade(c, 1 - strength * std::min(1.0f, (dx * dx + dy * dy) * 2.2f));
}

/// A pale floor of large tiles with a court's centre circle and line.
SpriteImage Court() {
    const Color floor{0.86f, 0.89f, 0.93f, 1};
    const Color seam{0.76f, 0.8f, 0.86f, 1};
    const Color mark{0.7f, 0.76f, 0.85f, 1};
    return pixel::Paint(kWidth, kHeight, [&](float x, float y) {
        const float tile = 27;
        const float fx = std::fmod(x, tile);
        const float fy = std::fmod(y, tile);
        const float toSeam = std::min({fx, tile - fx, fy, tile - fy});
        Color c = Mix(seam, floor, Edge(toSeam - 0.8f, 1.2f));
        // Alternate tiles a touch lighter, like a polished floor.
        if ((static_cast<int>(x / tile) + static_cast<int>(y / tile)) % 2 == 0)
            c = pixel::Shade(c, 1.02f);
        const float r = std::hypot(x - kWidth * 0.5f, y - kHeight * 0.5f);
        const float ring = std::abs(r - 40);
        const float centreLine = std::abs(x - kWidth * 0.5f);
        c = Over(c, mark, Edge(1.6f - std::min(ring, centreLine), 1.2f));
        return Vignette(c, x / kWidth, y / kHeight, 0.12f);
    });
}

/// A mown lawn in soft stripes with a scatter of small flowers.
SpriteImage Meadow() {
    const Color light{0.6f, 0.8f, 0.45f, 1};
    const Color dark{0.52f, 0.74f, 0.4f, 1};
    const Color petals[] = {{1, 1, 1, 1}, {1, 0.9f, 0.35f, 1}, {0.95f, 0.6f, 0.8f, 1}};
    return pixel::Paint(kWidth, kHeight, [&](float x, float y) {
        const float stripe = 0.5f + 0.5f * std::sin(x / kWidth * kPi * 12);
        Color c = Mix(dark, light, Edge(stripe - 0.5f, 0.2f));
        // Flowers on a coarse grid, each jittered, so they never clump.
        const int cell = 18;
        const int cx = static_cast<int>(x) / cell;
        const int cy = static_cast<int>(y) / cell;
        if (pixel::Noise(cx, cy, 7) < 0.45f) {
            const float fx = cx * cell + 3 + pixel::Noise(cx, cy, 8) * (cell - 6);
            const float fy = cy * cell + 3 + pixel::Noise(cx, cy, 9) * (cell - 6);
            const Color petal = petals[static_cast<int>(pixel::Noise(cx, cy, 10) * 2.99f)];
            c = Over(c, petal, Edge(1.6f - std::hypot(x - fx, y - fy), 1));
        }
        return Vignette(c, x / kWidth, y / kHeight, 0.18f);
    });
}

/// An evening sky over dunes, the sun low and soft.
SpriteImage Sunset() {
    const Color top{0.98f, 0.66f, 0.4f, 1};
    const Color middle{0.96f, 0.5f, 0.48f, 1};
    const Color bottom{0.55f, 0.33f, 0.55f, 1};
    const Color sun{1, 0.9f, 0.62f, 1};
    const Color dune{0.42f, 0.24f, 0.42f, 1};
    const Color farDune{0.62f, 0.36f, 0.5f, 1};
    return pixel::Paint(kWidth, kHeight, [&](float x, float y) {
        const float v = y / kHeight;
        Color c =
            v < 0.55f ? Mix(top, middle, v / 0.55f) : Mix(middle, bottom, (v - 0.55f) / 0.45f);
        const float r = std::hypot(x - kWidth * 0.62f, y - kHeight * 0.6f);
        c = Over(c, sun, 0.35f * std::exp(-r / 40));
        c = Over(c, sun, Edge(34 - r, 1.5f));
        const float farRidge = kHeight * (0.74f + 0.04f * std::sin(x / kWidth * kPi * 3 + 1));
        c = Over(c, farDune, Edge(y - farRidge, 1.5f));
        const float ridge = kHeight * (0.84f + 0.05f * std::sin(x / kWidth * kPi * 2.2f));
        c = Over(c, dune, Edge(y - ridge, 1.5f));
        return c;
    });
}

/// Shallow water from above: bands of light rippling over a deepening blue.
SpriteImage Ocean() {
    const Color shallow{0.5f, 0.82f, 0.9f, 1};
    const Color deep{0.16f, 0.48f, 0.72f, 1};
    const Color glint{0.85f, 0.96f, 1, 1};
    return pixel::Paint(kWidth, kHeight, [&](float x, float y) {
        Color c = Mix(shallow, deep, y / kHeight);
        const float wave = std::sin(y / 9 + 2.2f * std::sin(x / 37)) * 0.5f + 0.5f;
        c = Over(c, glint, 0.22f * Edge(wave - 0.86f, 0.08f));
        const float swell = std::sin(x / 23 + y / 31) * std::sin(y / 17 - x / 51);
        c = Over(c, glint, 0.08f * Edge(swell - 0.6f, 0.2f));
        return Vignette(c, x / kWidth, y / kHeight, 0.15f);
    });
}

/// A clear night: deep blue, a field of stars, a crescent moon and dark hills.
SpriteImage Night() {
    const Color high{0.05f, 0.07f, 0.18f, 1};
    const Color low{0.14f, 0.17f, 0.34f, 1};
    const Color star{0.95f, 0.95f, 1, 1};
    const Color moon{0.98f, 0.95f, 0.8f, 1};
    const Color hills{0.04f, 0.05f, 0.1f, 1};
    return pixel::Paint(kWidth, kHeight, [&](float x, float y) {
        Color c = Mix(high, low, y / kHeight);
        const int px = static_cast<int>(x);
        const int py = static_cast<int>(y);
        const float twinkle = pixel::Noise(px, py, 3);
        if (twinkle > 0.994f) c = Over(c, star, 0.5f + 0.5f * pixel::Noise(px, py, 4));
        const float mx = kWidth * 0.8f;
        const float my = kHeight * 0.2f;
        const float moonDisc = 18 - std::hypot(x - mx, y - my);
        const float bite = 15 - std::hypot(x - mx - 8, y - my - 4);
        c = Over(c, moon, 0.18f * std::exp(-std::max(0.0f, -moonDisc) / 14));
        c = Over(c, moon, Edge(std::min(moonDisc, -bite), 1.2f));
        const float ridge = kHeight * (0.86f + 0.05f * std::sin(x / kWidth * kPi * 3.4f + 0.5f));
        c = Over(c, hills, Edge(y - ridge, 1.5f));
        return c;
    });
}

/// Pastel candy stripes with soft dots, for the brightest matches.
SpriteImage Candy() {
    const Color pink{0.98f, 0.82f, 0.88f, 1};
    const Color cream{0.99f, 0.95f, 0.86f, 1};
    const Color dot{1, 1, 1, 1};
    return pixel::Paint(kWidth, kHeight, [&](float x, float y) {
        const float stripe = 0.5f + 0.5f * std::sin((x + y) / 14);
        Color c = Mix(cream, pink, Edge(stripe - 0.5f, 0.15f));
        const float cell = 32;
        const float fx = std::fmod(x, cell) - cell / 2;
        const float fy = std::fmod(y, cell) - cell / 2;
        c = Over(c, dot, 0.55f * Edge(4 - std::hypot(fx, fy), 1.2f));
        return Vignette(c, x / kWidth, y / kHeight, 0.08f);
    });
}

/// `picture` with its colours scaled by `factor`, alpha kept.
SpriteImage Darker(SpriteImage picture, float factor) {
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        for (std::size_t channel = 0; channel < 3; ++channel)
            picture.rgba[i + channel] = pixel::Byte(picture.rgba[i + channel] / 255.0f * factor);
    return picture;
}

}  // namespace

void RegisterThemeArt(Runtime& runtime) {
    // Drawn once per run: every arena and every return to the menu registers them again.
    static const std::vector<std::pair<std::string, SpriteImage>> kPictures = [] {
        std::vector<std::pair<std::string, SpriteImage>> pictures;
        constexpr SpriteImage (*painters[])() = {Court, Meadow, Sunset, Ocean, Night, Candy};
        static_assert(std::size(painters) == kBackgrounds.size());
        for (std::size_t i = 0; i < kBackgrounds.size(); ++i)
            pictures.emplace_back(kBackgrounds[i].sprite, painters[i]());
        pictures.emplace_back(kClearSprite, pixel::Paint(4, 4, [](float, float) {
                                  return Color{1, 1, 1, 0};
                              }));
        return pictures;
    }();
    SpriteLibrary& sprites = runtime.Sprites();
    for (const auto& [name, picture] : kPictures) sprites.Add(name, picture);
    if (const SpriteImage* pad = sprites.Find(kPadSprite))
        sprites.Add(kPadDarkSprite, Darker(*pad, 0.5f));
}

}  // namespace sb
