#include "scenes/enemy_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/runtime.h"

namespace sb {

namespace {

std::uint8_t Byte(float unit) {
    return static_cast<std::uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255 + 0.5f);
}

// A picture painted pixel by pixel: `paint` gets the pixel centre in -1..1 (y up) and returns
// its colour, alpha included.
template <class Painter>
SpriteImage Paint(int width, int height, const Painter& paint) {
    SpriteImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width * height * 4));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const float x = (column + 0.5f) / width * 2 - 1;
            const float y = 1 - (row + 0.5f) / height * 2;
            const Color c = paint(x, y);
            std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>((row * width + column) * 4)];
            pixel[0] = Byte(c.r);
            pixel[1] = Byte(c.g);
            pixel[2] = Byte(c.b);
            pixel[3] = Byte(c.a);
        }
    }
    return image;
}

Color Shade(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// Opacity of a shape edge `distance` inside it (negative outside), over `soft` of the unit.
float Edge(float distance, float soft) {
    return std::clamp(distance / soft + 0.5f, 0.0f, 1.0f);
}

// The enemy seen from above: a dark rim around a body colour, a pale wedge at the top where
// he faces, and for the smart one a gold ring inside the rim.
SpriteImage Enemy(Color body, bool ring) {
    constexpr float kGold[] = {1.0f, 0.78f, 0.25f};
    return Paint(96, 96, [=](float x, float y) -> Color {
        const float r = std::sqrt(x * x + y * y);
        const float alpha = Edge(1 - r, 0.04f);
        Color c = body;
        if (r > 0.86f) c = Shade(body, 0.35f);
        if (ring && r > 0.62f && r <= 0.86f) c = {kGold[0], kGold[1], kGold[2], 1};
        const bool wedge = y > 0.25f && std::abs(x) < (y - 0.25f) * 0.8f && r < 0.86f;
        if (wedge) c = ring ? Color{kGold[0], kGold[1], kGold[2], 1} : Color{1, 1, 1, 1};
        c.a = alpha;
        return c;
    });
}

// A gem: a diamond with a dark outline and a white glint, readable against any floor.
SpriteImage Stone(Color colour) {
    return Paint(48, 48, [=](float x, float y) -> Color {
        const float d = std::abs(x) + std::abs(y);
        const float alpha = Edge(1 - d, 0.06f);
        Color c = colour;
        if (d > 0.72f) c = Shade(colour, 0.3f);
        const float gx = x + 0.22f;
        const float gy = y - 0.22f;
        if (gx * gx + gy * gy < 0.03f) c = {1, 1, 1, 1};
        c.a = alpha;
        return c;
    });
}

// A faint ring: markers are there for the enemy, not for the players.
SpriteImage Marker() {
    return Paint(32, 32, [](float x, float y) -> Color {
        const float r = std::sqrt(x * x + y * y);
        const float ring = Edge(0.12f - std::abs(r - 0.8f), 0.08f);
        return {1, 1, 1, ring * 0.18f};
    });
}

SpriteImage Brick(Color colour) {
    constexpr int kWidth = 32;
    constexpr int kHeight = 96;
    return Paint(kWidth, kHeight, [=](float x, float y) -> Color {
        // Mortar every eighth of the height, joints staggered row by row.
        const int row = static_cast<int>((y + 1) * 0.5f * kHeight) / 8;
        const int column = static_cast<int>((x + 1) * 0.5f * kWidth) + (row % 2) * 8;
        const bool mortar = static_cast<int>((y + 1) * 0.5f * kHeight) % 8 == 0 || column % 16 == 0;
        const bool rim = std::abs(x) > 0.88f || std::abs(y) > 0.96f;
        return Shade(colour, rim ? 0.45f : (mortar ? 0.6f : 1.0f));
    });
}

// Black and yellow warning stripes: the barrier must read as a moving hazard at a glance.
SpriteImage Barrier() {
    return Paint(128, 16, [](float x, float y) -> Color {
        const bool rim = std::abs(y) > 0.7f || std::abs(x) > 0.97f;
        const bool stripe = static_cast<int>(std::floor((x * 8 + y) * 1.5f)) % 2 == 0;
        if (rim) return {0.1f, 0.1f, 0.1f, 1};
        return stripe ? Color{1.0f, 0.82f, 0.1f, 1} : Color{0.12f, 0.12f, 0.12f, 1};
    });
}

// A dim stone floor of square flags, one per world unit, with thin joints and a slight change
// of tone from flag to flag; it must never compete with the stones for the eye.
SpriteImage Scenery() {
    constexpr int kColumns = 18;
    constexpr int kRows = 10;
    constexpr int kPixelsPerFlag = 8;
    return Paint(kColumns * kPixelsPerFlag, kRows * kPixelsPerFlag, [](float x, float y) -> Color {
        const float u = (x + 1) * 0.5f * kColumns;
        const float v = (y + 1) * 0.5f * kRows;
        const bool joint = u - std::floor(u) < 0.12f || v - std::floor(v) < 0.12f;
        const auto flag = static_cast<unsigned>(std::floor(u) * 7 + std::floor(v) * 13);
        const float tone = 0.2f + 0.012f * static_cast<float>(flag % 5);
        const float t = joint ? tone * 0.7f : tone;
        return {t, t * 0.96f, t * 1.12f, 1};
    });
}

}  // namespace

Color StoneColour(int index) {
    // Purple, blue, red, orange, green, yellow: apart from each other and from the heroes'
    // round shots by their shape.
    static constexpr std::array<Color, kStoneColours> kColours{{
        {0.72f, 0.3f, 1.0f, 1},
        {0.25f, 0.6f, 1.0f, 1},
        {1.0f, 0.25f, 0.3f, 1},
        {1.0f, 0.55f, 0.1f, 1},
        {0.3f, 0.95f, 0.4f, 1},
        {1.0f, 0.92f, 0.2f, 1},
    }};
    return kColours[static_cast<std::size_t>(std::clamp(index, 0, kStoneColours - 1))];
}

std::string StoneSprite(int index) {
    return "EnemyStone" + std::to_string(index + 1);
}

void RegisterEnemyArt(Runtime& runtime) {
    SpriteLibrary& sprites = runtime.Sprites();
    // The pictures never change and the library outlives scenes: paint them once per runtime.
    if (sprites.Find(kObstacleScenerySprite)) return;
    sprites.Add(kPlainEnemySprite, Enemy(kEnemyColour, false));
    sprites.Add(kSmartEnemySprite, Enemy({0.5f, 0.25f, 0.65f, 1}, true));
    for (int i = 0; i < kStoneColours; ++i) sprites.Add(StoneSprite(i), Stone(StoneColour(i)));
    sprites.Add(kMarkerSprite, Marker());
    sprites.Add(kObstacleBrickSprite, Brick({0.7f, 0.38f, 0.22f, 1}));
    sprites.Add(kBarrierSprite, Barrier());
    sprites.Add(kObstacleScenerySprite, Scenery());
}

}  // namespace sb
