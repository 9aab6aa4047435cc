#include "platform/camera.h"

#include <cmath>

namespace sb {

// The turned formulas are the upright ones on the view, whose x runs down the screen and whose
// y runs to the right; the upright ones stay as they were, so a screen lying down draws the
// same pixels as before the turn existed.

Screen Camera::View(const Screen& screen) const {
    return quarterTurn ? Screen{screen.height, screen.width} : screen;
}

float Camera::HalfWidth(const Screen& screen) const {
    const Screen view = View(screen);
    return ((2 * orthographicHalfHeight) / static_cast<float>(view.height)) *
           static_cast<float>(view.width) * 0.5f;
}

float Camera::PixelsPerUnit(const Screen& screen) const {
    if (!std::isfinite(orthographicHalfHeight) || orthographicHalfHeight <= 0) return 0;
    return static_cast<float>(View(screen).height) / (2 * orthographicHalfHeight);
}

float Camera::ScreenDegrees(float worldDegrees) const {
    return quarterTurn ? worldDegrees - 90 : worldDegrees;
}

Vec2 Camera::ScreenOffset(Vec2 world, const Screen& screen) const {
    const float pixelsPerUnit = PixelsPerUnit(screen);
    if (quarterTurn) return {world.y * pixelsPerUnit, world.x * pixelsPerUnit};
    return {world.x * pixelsPerUnit, -world.y * pixelsPerUnit};
}

Vec2 Camera::ScreenToWorld(Vec2 pixels, const Screen& screen) const {
    const Screen view = View(screen);
    const float unitsPerPixel = (2 * orthographicHalfHeight) / static_cast<float>(view.height);
    if (quarterTurn)
        return {position.x + (pixels.y - screen.height * 0.5f) * unitsPerPixel,
                position.y + (pixels.x - screen.width * 0.5f) * unitsPerPixel};
    return {position.x + (pixels.x - screen.width * 0.5f) * unitsPerPixel,
            position.y + (screen.height * 0.5f - pixels.y) * unitsPerPixel};
}

Vec2 Camera::WorldToScreen(Vec2 world, const Screen& screen) const {
    const float pixelsPerUnit =
        static_cast<float>(View(screen).height) / (2 * orthographicHalfHeight);
    if (quarterTurn)
        return {screen.width * 0.5f + (world.y - position.y) * pixelsPerUnit,
                screen.height * 0.5f + (world.x - position.x) * pixelsPerUnit};
    return {screen.width * 0.5f + (world.x - position.x) * pixelsPerUnit,
            screen.height * 0.5f - (world.y - position.y) * pixelsPerUnit};
}

}  // namespace sb
