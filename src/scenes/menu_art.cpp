#include "scenes/menu_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/clip_synth.h"
#include "platform/runtime.h"
#include "scenes/pixel_art.h"

namespace sb {

namespace {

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
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    inside += shape(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) ? 1 : 0;
            std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>((y * width + x) * 4)];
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
        const float dx = std::max({radius - x, x - (width - radius), 0.0f});
        const float dy = std::max({radius - y, y - (height - radius), 0.0f});
        return dx * dx + dy * dy <= radius * radius;
    });
}

SpriteImage Flat(Color colour) {
    return Coverage(4, 4, colour, [](float, float) { return true; });
}

SpriteImage Gradient(Color top, Color bottom) {
    SpriteImage image;
    image.width = 4;
    image.height = 128;
    image.rgba.resize(static_cast<std::size_t>(image.width * image.height * 4));
    for (int y = 0; y < image.height; ++y) {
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
    const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * vx), y - (ay + t * vy));
}

/// A speaker on a 96 x 96 canvas, with sound waves or with a cross.
SpriteImage Speaker(bool muted) {
    return Coverage(96, 96, {1, 1, 1, 1}, [muted](float x, float y) {
        const bool box = x >= 16 && x <= 32 && y >= 36 && y <= 60;
        const float spread = (x - 32) * 0.9f;
        const bool cone = x >= 32 && x <= 52 && y >= 36 - spread && y <= 60 + spread;
        if (box || cone) return true;
        if (muted)
            return SegmentDistance(x, y, 62, 36, 84, 60) <= 3.5f ||
                   SegmentDistance(x, y, 62, 60, 84, 36) <= 3.5f;
        const float dx = x - 52;
        const float dy = y - 48;
        const float r = std::hypot(dx, dy);
        const bool ahead = dx > 0 && std::abs(dy) < dx * 1.1f;
        return ahead && (std::abs(r - 16) <= 3 || std::abs(r - 29) <= 3);
    });
}

/// A white disc of 96 x 96 pixels with `symbol` punched into it, the hole kept faintly
/// opaque so a touch on the symbol still counts for the alpha hit test.
template <class Symbol>
SpriteImage PunchedDisc(const Symbol& symbol) {
    constexpr float kHoleAlpha = 0.3f;
    const SpriteImage disc = Coverage(
        96, 96, {1, 1, 1, 1}, [](float x, float y) { return std::hypot(x - 48, y - 48) <= 47; });
    const SpriteImage hole = Coverage(96, 96, {1, 1, 1, 1}, symbol);
    SpriteImage punched = disc;
    for (std::size_t i = 3; i < punched.rgba.size(); i += 4) {
        const float cut = hole.rgba[i] / 255.0f * (1 - kHoleAlpha);
        punched.rgba[i] = Byte(disc.rgba[i] / 255.0f * (1 - cut));
    }
    return punched;
}

/// The light-look toggle: a sun, a disc with eight rays.
SpriteImage SunToggle() {
    return PunchedDisc([](float x, float y) {
        if (std::hypot(x - 48, y - 48) <= 13) return true;
        for (int ray = 0; ray < 8; ++ray) {
            const float a = static_cast<float>(ray) * 0.785398f;
            const float c = std::cos(a);
            const float s = std::sin(a);
            if (SegmentDistance(x, y, 48 + 19 * c, 48 + 19 * s, 48 + 28 * c, 48 + 28 * s) <= 3)
                return true;
        }
        return false;
    });
}

/// The dark-look toggle: a crescent moon.
SpriteImage MoonToggle() {
    return PunchedDisc([](float x, float y) {
        return std::hypot(x - 46, y - 50) <= 24 && std::hypot(x - 58, y - 40) > 20;
    });
}

/// Signed distance into a disc (negative outside), pixels.
float IntoDisc(float x, float y, float cx, float cy, float radius) {
    return radius - std::hypot(x - cx, y - cy);
}

/// Signed distance into an ellipse, roughly (exact on the axes), pixels.
float IntoEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
    return (1 - k) * std::min(rx, ry);
}

/// Paints a creature from the distance into its silhouette and the colour of its inside: a
/// pale rim `kRim` pixels wide around the silhouette, soft at the outer edge.
template <class Inside, class Colour>
SpriteImage Creature(const Inside& inside, const Colour& colour) {
    constexpr float kRim = 2.2f;
    constexpr Color kRimColour{0.97f, 0.96f, 0.9f, 0.95f};
    return pixel::Paint(64, 64, [&](float x, float y) {
        const float d = inside(x, y);
        const float cover = pixel::Edge(d + kRim, 1.2f);
        if (cover <= 0) return Color{0, 0, 0, 0};
        Color c = pixel::Mix(kRimColour, colour(x, y), pixel::Edge(d, 1.0f));
        c.a *= cover;
        return c;
    });
}

/// The legs of an insect: three a side, each a segment from the body outwards.
float IntoLegs(float x, float y, float width) {
    const float legs[][4] = {{24, 26, 12, 18}, {23, 36, 10, 38}, {24, 46, 14, 56}};
    float best = -1e9f;
    for (const auto& leg : legs)
        for (const float side : {1.0f, -1.0f}) {
            const float ax = 32 + side * (leg[0] - 32);
            const float bx = 32 + side * (leg[2] - 32);
            best = std::max(best, width - SegmentDistance(x, y, ax, leg[1], bx, leg[3]));
        }
    return best;
}

SpriteImage Beetle() {
    static constexpr Color kShell{0.16f, 0.5f, 0.42f, 1};
    static constexpr Color kDark{0.1f, 0.14f, 0.16f, 1};
    const auto inside = [](float x, float y) {
        const float antennae = std::max(1.2f - SegmentDistance(x, y, 29, 10, 23, 3),
                                        1.2f - SegmentDistance(x, y, 35, 10, 41, 3));
        return std::max({IntoEllipse(x, y, 32, 37, 14, 18), IntoDisc(x, y, 32, 15, 7.5f),
                         IntoLegs(x, y, 1.6f), antennae});
    };
    const auto colour = [](float x, float y) {
        if (IntoEllipse(x, y, 32, 37, 14, 18) <= 0) return kDark;
        // The split between the wing cases, and a highlight on each.
        if (std::abs(x - 32) < 0.9f && y > 22) return kDark;
        const float shine = std::max(0.0f, 1 - std::hypot(std::abs(x - 32) - 6, y - 30) / 6);
        return pixel::Mix(kShell, Color{0.55f, 0.85f, 0.72f, 1}, shine * 0.7f);
    };
    return Creature(inside, colour);
}

SpriteImage Ladybird() {
    static constexpr Color kRed{0.9f, 0.16f, 0.12f, 1};
    static constexpr Color kBlack{0.08f, 0.07f, 0.08f, 1};
    const float spots[][3] = {{25, 30, 3.2f}, {39, 30, 3.2f}, {23, 42, 3.6f},
                              {41, 42, 3.6f}, {28, 50, 2.6f}, {36, 50, 2.6f}};
    const auto inside = [](float x, float y) {
        return std::max(
            {IntoDisc(x, y, 32, 38, 16), IntoDisc(x, y, 32, 20, 8.5f), IntoLegs(x, y, 1.5f)});
    };
    const auto colour = [&spots](float x, float y) {
        if (IntoDisc(x, y, 32, 38, 16) <= 0) {
            // The head, with two pale eyes.
            if (IntoDisc(x, y, 28, 16, 1.8f) > 0 || IntoDisc(x, y, 36, 16, 1.8f) > 0)
                return Color{0.97f, 0.96f, 0.9f, 1};
            return kBlack;
        }
        if (std::abs(x - 32) < 0.9f) return kBlack;
        for (const auto& spot : spots)
            if (IntoDisc(x, y, spot[0], spot[1], spot[2]) > 0) return kBlack;
        return kRed;
    };
    return Creature(inside, colour);
}

SpriteImage Spider() {
    static constexpr Color kBody{0.2f, 0.16f, 0.24f, 1};
    static constexpr Color kMark{0.85f, 0.55f, 0.2f, 1};
    const auto inside = [](float x, float y) {
        float legs = -1e9f;
        // Four legs a side, each bent at a knee.
        const float knees[][4] = {
            {18, 14, 10, 4}, {14, 24, 4, 22}, {14, 34, 4, 40}, {18, 42, 10, 56}};
        for (const auto& knee : knees)
            for (const float side : {1.0f, -1.0f}) {
                const float kx = 32 + side * (knee[0] - 32);
                const float fx = 32 + side * (knee[2] - 32);
                const float hip = 32 + side * 5;
                legs = std::max({legs, 1.5f - SegmentDistance(x, y, hip, 28, kx, knee[1]),
                                 1.3f - SegmentDistance(x, y, kx, knee[1], fx, knee[3])});
            }
        return std::max({IntoDisc(x, y, 32, 40, 11), IntoDisc(x, y, 32, 25, 7.5f), legs});
    };
    const auto colour = [](float x, float y) {
        // A pale cross on the back, as garden spiders wear.
        const bool cross = (std::abs(x - 32) < 1.3f && std::abs(y - 40) < 6) ||
                           (std::abs(y - 38) < 1.3f && std::abs(x - 32) < 4.5f);
        return cross ? kMark : kBody;
    };
    return Creature(inside, colour);
}

}  // namespace

void RegisterMenuArt(Runtime& runtime) {
    // Drawn once per run: the menu is built again on every return to it.
    static const std::pair<const char*, SpriteImage> kPictures[] = {
        {kMenuButtonSprite, RoundedRect(256, 64, 22)},
        {kMenuRoundSprite, RoundedRect(96, 96, 48)},
        {kMenuCardSprite, RoundedRect(480, 320, 26)},
        {kMenuDimSprite, Flat({0, 0, 0, 0.55f})},
        {kMenuBackgroundSprite, Gradient({0.62f, 0.8f, 0.98f, 1}, {0.96f, 0.93f, 0.85f, 1})},
        {kMenuBackgroundDarkSprite, Gradient({0.06f, 0.08f, 0.19f, 1}, {0.16f, 0.12f, 0.25f, 1})},
        {kLightLookSprite, SunToggle()},
        {kDarkLookSprite, MoonToggle()},
        {kBeetleSprite, Beetle()},
        {kLadybirdSprite, Ladybird()},
        {kSpiderSprite, Spider()},
        {kSoundOnSprite, Speaker(false)},
        {kMutedSprite, Speaker(true)},
    };
    static const SoundClip kClick = SynthesizeTone({Waveform::Triangle, 900, 1300, 0.06f, 0.45f});
    for (const auto& [name, picture] : kPictures) runtime.Sprites().Add(name, picture);
    runtime.Clips().Add(kMenuClickClip, kClick);
}

}  // namespace sb
