/*
 * Draws the menu's pictures pixel by pixel and adds them, with a synthesized click, to the
 * runtime's sprite and clip libraries. Shapes are written as inside-or-outside tests over pixel
 * coordinates, which Coverage samples into RGBA bytes; Gradient fills its rows directly.
 * RegisterMenuArt keeps the results in function statics, so its first call does the drawing and
 * later calls only add the same pictures again.
 */
#include "scenes/menu_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/clip_synth.h"
#include "platform/runtime.h"

namespace sb {

namespace {

// The clamp comes before the cast because converting a float outside the byte's range is
// undefined. Adding 0.5 makes the cast round: 0.55 gives 140.75 and is stored as 140.
std::uint8_t Byte(float unit) {
    return static_cast<std::uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255 + 0.5f);
}

/// A picture of `colour` whose opacity at each pixel is the share of 4 x 4 sample points
/// inside `shape` (pixel coordinates), so edges stay smooth when the picture is scaled.
template <class Shape>
SpriteImage Coverage(int width, int height, Color colour, const Shape& shape) {
    SpriteImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on both axes; with 8 of 16
            // inside, the pixel gets half the colour's alpha.
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    inside += shape(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) ? 1 : 0;
            std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>((y * width + x) * 4)];
            // The colour is written in full even where nothing is covered, so only alpha carries
            // the edge and scaling does not blend in black.
            pixel[0] = Byte(colour.r);
            pixel[1] = Byte(colour.g);
            pixel[2] = Byte(colour.b);
            pixel[3] = Byte(colour.a * static_cast<float>(inside) / 16);
        }
    }
    return image;
}

SpriteImage RoundedRect(int width, int height, float radius) {
    return Coverage(width, height, {1, 1, 1, 1}, [=](float x, float y) {
        // dx and dy measure how far the point lies beyond the rectangle inset by the radius; both
        // are above zero only in a corner, where the test becomes a circle. For 256 x 64 and
        // radius 22, the point (2, 2) gives 20 and 20, and 800 > 484 leaves it outside. A radius
        // of half both sides, as in 96 x 96 with 48, gives a disc.
        const float dx = std::max({radius - x, x - (width - radius), 0.0f});
        const float dy = std::max({radius - y, y - (height - radius), 0.0f});
        return dx * dx + dy * dy <= radius * radius;
    });
}

SpriteImage Flat(Color colour) {
    return Coverage(4, 4, colour, [](float, float) { return true; });
}

/// 16:9, so a backdrop that keeps a picture's shape shows all of it from top to bottom.
SpriteImage Gradient(Color top, Color bottom) {
    SpriteImage image;
    image.width = 64;
    image.height = 36;
    image.rgba.resize(static_cast<std::size_t>(image.width * image.height * 4));
    for (int y = 0; y < image.height; ++y) {
        // Dividing by height - 1 lets the last row reach t = 1, so it gets exactly the bottom
        // colour.
        const float t = static_cast<float>(y) / (image.height - 1);
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)];
            pixel[0] = Byte(top.r + (bottom.r - top.r) * t);
            pixel[1] = Byte(top.g + (bottom.g - top.g) * t);
            pixel[2] = Byte(top.b + (bottom.b - top.b) * t);
            pixel[3] = 255;
        }
    }
    return image;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float vx = bx - ax;
    const float vy = by - ay;
    // t is the nearest point's place along the segment; clamping it to 0..1 gives strokes round
    // ends. The two ends must differ, or this divides by zero.
    const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * vx), y - (ay + t * vy));
}

/// A speaker on a 96 x 96 canvas, with sound waves or with a cross.
SpriteImage Speaker(bool muted) {
    return Coverage(96, 96, {1, 1, 1, 1}, [muted](float x, float y) {
        const bool box = x >= 16 && x <= 32 && y >= 36 && y <= 60;
        // The cone's half height grows from 12 at x = 32 to 30 at x = 52, so its mouth spans y 18
        // to 78.
        const float spread = (x - 32) * 0.9f;
        const bool cone = x >= 32 && x <= 52 && y >= 36 - spread && y <= 60 + spread;
        if (box || cone) return true;
        if (muted)
            return SegmentDistance(x, y, 62, 36, 84, 60) <= 3.5f ||
                   SegmentDistance(x, y, 62, 60, 84, 36) <= 3.5f;
        const float dx = x - 52;
        const float dy = y - 48;
        const float r = std::hypot(dx, dy);
        // Keeps the waves to a wedge of about 48 degrees either side of straight right, measured
        // from the middle of the cone's mouth.
        const bool ahead = dx > 0 && std::abs(dy) < dx * 1.1f;
        return ahead && (std::abs(r - 16) <= 3 || std::abs(r - 29) <= 3);
    });
}

}  // namespace

void RegisterMenuArt(Runtime& runtime) {
    // Drawn once per run: the menu is built again on every return to it.
    static const std::pair<const char*, SpriteImage> kPictures[] = {
        {kMenuButtonSprite, RoundedRect(256, 64, 22)},
        {kMenuRoundSprite, RoundedRect(96, 96, 48)},
        {kMenuCardSprite, RoundedRect(480, 320, 26)},
        {kMenuDimSprite, Flat({0, 0, 0, 0.55f})},
        {kClearSprite, Flat({0, 0, 0, 0})},
        {kMenuBackgroundSprite, Gradient({0.62f, 0.8f, 0.98f, 1}, {0.96f, 0.93f, 0.85f, 1})},
        {kMenuBackgroundDarkSprite, Gradient({0.06f, 0.08f, 0.19f, 1}, {0.16f, 0.12f, 0.25f, 1})},
        {kSoundOnSprite, Speaker(false)},
        {kMutedSprite, Speaker(true)},
    };
    static const SoundClip kClick = SynthesizeTone({Waveform::Triangle, 900, 1300, 0.06f, 0.45f});
    for (const auto& [name, picture] : kPictures) runtime.Sprites().Add(name, picture);
    runtime.Clips().Add(kMenuClickClip, kClick);
}

}  // namespace sb
