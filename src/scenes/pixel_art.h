#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/sprite_library.h"

namespace sb::pixel {

/// 0..1 to a byte, rounded; out-of-range values are clamped.
inline std::uint8_t Byte(float unit) {
    return static_cast<std::uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255 + 0.5f);
}

/// A picture whose pixel in `column`, `row` (from the top left) has the colour `paint` gives,
/// alpha included; `paint` gets the pixel's centre.
template <class Painter>
SpriteImage Paint(int width, int height, const Painter& paint) {
    SpriteImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::uint8_t* pixel = image.rgba.data();
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column, pixel += 4) {
            const Color c = paint(column + 0.5f, row + 0.5f);
            pixel[0] = Byte(c.r);
            pixel[1] = Byte(c.g);
            pixel[2] = Byte(c.b);
            pixel[3] = Byte(c.a);
        }
    }
    return image;
}

/// `a` blended towards `b` by `t` (0: a, 1: b), alpha included.
inline Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

/// `c` with its red, green and blue scaled by `factor`.
inline Color Shade(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

/// Coverage of a shape's edge at `inside` (distance into the shape, negative outside) for a
/// soft edge `soft` wide, in the same units: 0 outside, 1 inside, smooth across the edge.
inline float Edge(float inside, float soft) {
    return std::clamp(inside / soft + 0.5f, 0.0f, 1.0f);
}

/// `top` painted over `bottom` with `top`'s alpha scaled by `cover`.
inline Color Over(Color bottom, Color top, float cover) {
    const float a = std::clamp(top.a * cover, 0.0f, 1.0f);
    const float outA = a + bottom.a * (1 - a);
    if (outA <= 0) return {0, 0, 0, 0};
    const auto channel = [&](float t, float b) { return (t * a + b * bottom.a * (1 - a)) / outA; };
    return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b), outA};
}

/// A hash of a pixel position to 0..1, the same on every run: stars, speckles, flowers.
inline float Noise(int x, int y, std::uint32_t seed = 0) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

}  // namespace sb::pixel
