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
    /// Along world y, which runs across the screen while `quarterTurn` is set.
    float orthographicHalfHeight = 5;
    Vec2 position;
    Color background{0.12f, 0.12f, 0.16f, 1};
    /// The view turned a quarter clockwise: world x runs down the screen and world y to the
    /// right, so a world laid out along x takes a tall screen's long side. Everything else works
    /// in world terms and needs no change. Off by default, so a scene load clears it.
    bool quarterTurn = false;

    /// The screen as the view lies on it: width and height exchanged while turned.
    Screen View(const Screen& screen) const;
    /// Visible half-extent along world x: ((2 h) / H) * W * 0.5 of the view, evaluated in that
    /// order in float, as the arenas' bounds expect.
    float HalfWidth(const Screen& screen) const;
    /// Screen pixels per world unit, the same along both axes; 0 for a half-height that is not
    /// positive and finite.
    float PixelsPerUnit(const Screen& screen) const;
    /// A world angle (degrees, counter-clockwise) as it shows on the screen.
    float ScreenDegrees(float worldDegrees) const;
    /// A world displacement as a displacement in pixels (y down).
    Vec2 ScreenOffset(Vec2 world, const Screen& screen) const;
    /// Pixel (origin top-left, y down) to world (origin at the camera, y up).
    Vec2 ScreenToWorld(Vec2 pixels, const Screen& screen) const;
    /// World to pixel, the inverse of `ScreenToWorld`.
    Vec2 WorldToScreen(Vec2 world, const Screen& screen) const;
};

}  // namespace sb
