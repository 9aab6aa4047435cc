#pragma once

#include <cmath>

namespace sb {

/// A point or direction on the screen plane, in world units unless stated otherwise.
struct Vec2 {
    float x = 0;
    float y = 0;
};

/// A position with depth; z only orders drawing and is never simulated.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec2 XY(Vec3 v) {
    return {v.x, v.y};
}

constexpr float kDegToRad = 0.017453292f;

/// The rotated "up" vector of an object turned by `degrees` counter-clockwise: (-sin a, cos a).
inline Vec2 FacingFromDegrees(float degrees) {
    const float a = degrees * kDegToRad;
    return {-std::sin(a), std::cos(a)};
}

/// Colour with components in 0..1; the default is opaque white (draws a sprite untinted).
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    bool operator==(const Color&) const = default;
};

/// Axis-aligned rectangle: `min` is the lower-left corner (world) or top-left (pixels).
struct Rect {
    Vec2 min;
    Vec2 max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace sb
