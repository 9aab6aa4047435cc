#pragma once

#include "platform/geometry.h"

namespace sb {

class SceneObject;

/// One begin-contact, as delivered to a behaviour after the physics step.
struct Contact {
    /// The object touched; valid for the duration of the hook.
    SceneObject* other = nullptr;
    /// The other body's velocity minus this body's velocity, at the moment of touching.
    Vec2 relativeVelocity;
    /// World bounding box of the other object's collider.
    Rect otherBounds;
};

}  // namespace sb
