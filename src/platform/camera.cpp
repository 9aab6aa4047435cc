#include "platform/camera.h"

namespace sb {

float Camera::HalfWidth(const Screen& screen) const {
    return ((2 * orthographicHalfHeight) / static_cast<float>(screen.height)) *
           static_cast<float>(screen.width) * 0.5f;
}

Vec2 Camera::ScreenToWorld(Vec2 pixels, const Screen& screen) const {
    const float unitsPerPixel = (2 * orthographicHalfHeight) / static_cast<float>(screen.height);
    return {position.x + (pixels.x - screen.width * 0.5f) * unitsPerPixel,
            position.y + (screen.height * 0.5f - pixels.y) * unitsPerPixel};
}

Vec2 Camera::WorldToScreen(Vec2 world, const Screen& screen) const {
    const float pixelsPerUnit = static_cast<float>(screen.height) / (2 * orthographicHalfHeight);
    return {screen.width * 0.5f + (world.x - position.x) * pixelsPerUnit,
            screen.height * 0.5f - (world.y - position.y) * pixelsPerUnit};
}

}  // namespace sb
