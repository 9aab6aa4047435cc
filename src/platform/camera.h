#pragma once

#include "platform/geometry.h"

namespace sb {

/// The drawable size the game reads, in pixels (HiDPI included).
struct Screen {
    int width = 1920;
    int height = 1080;
};

/// The main camera: orthographic, looking at `position`, showing a fixed half-height.
struct Camera {
    /// Visible half-height in world units; each scene sets its own (5 unless it says otherwise).
    float orthographicHalfHeight = 5;
    Vec2 position;
    Color background{0.12f, 0.12f, 0.16f, 1};

    /// Visible half-width: ((2 h) / H) * W * 0.5, evaluated in that order in float, as the
    /// arenas' bounds expect.
    float HalfWidth(const Screen& screen) const;
    /// Pixel (origin top-left, y down) to world (origin at the camera, y up).
    Vec2 ScreenToWorld(Vec2 pixels, const Screen& screen) const;
    /// World to pixel, the inverse of `ScreenToWorld`.
    Vec2 WorldToScreen(Vec2 world, const Screen& screen) const;
};

}  // namespace sb
