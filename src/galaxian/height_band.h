#pragma once

#include <algorithm>

#include "platform/scene_object.h"

namespace sb {

/// How far a paddle may slide from the middle, up or down, world units (both limits included).
inline constexpr float kPalletBand = 1.65f;

/// Holds `paddle` inside the height band by moving it (its x stays, its depth becomes 0). The
/// velocity keeps pushing, so a paddle at a limit stays there until it is reversed.
inline void ApplyHeightBand(SceneObject& paddle) {
    const Vec3 at = paddle.Position();
    paddle.SetPosition({at.x, std::clamp(at.y, -kPalletBand, kPalletBand), 0});
}

}  // namespace sb
