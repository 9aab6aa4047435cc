#pragma once

#include "platform/geometry.h"

class b2Body;

namespace sb {

/// Static bodies never move, kinematic ones move only when told (position or velocity), dynamic
/// ones are simulated. A contact is only reported when at least one of the two is dynamic.
enum class BodyKind { Static, Kinematic, Dynamic };

enum class ColliderShape { Box, Circle };

/// The one collider of a body.
struct ColliderDef {
    ColliderShape shape = ColliderShape::Box;
    /// Full width and height of a box, world units.
    Vec2 size{1, 1};
    /// Radius of a circle, world units.
    float radius = 0.5f;
    /// Centre relative to the object.
    Vec2 offset;
    /// A trigger (sensor) reports touches but never pushes anything.
    bool trigger = false;
    float friction = 0.2f;
    float restitution = 0;
    /// Approach speed below which a touch does not bounce, world units per second. Box2D's 1
    /// suits things that should come to rest; a ball meant to bounce for ever at any angle needs
    /// 0, or a shallow touch of a wall sticks it to the wall. The lower of the two colliders'
    /// values applies.
    float restitutionThreshold = 1;
    float density = 1;
};

/// A physics body as authored. The arenas are seen from above, so gravity is off by default.
struct BodyDef {
    BodyKind kind = BodyKind::Dynamic;
    ColliderDef collider;
    float gravityScale = 0;
    float linearDamping = 0;
    bool fixedRotation = true;
    /// Continuous collision for fast small bodies.
    bool bullet = false;
    /// Starting velocity, world units per second.
    Vec2 velocity;
};

/// A circle of `radius` world units that reports touches and never pushes anything: the body of
/// most of the game's pieces. `kind` still matters, as Box2D reports a touch only when a dynamic
/// body takes part.
inline BodyDef CircleTrigger(BodyKind kind, float radius) {
    BodyDef def;
    def.kind = kind;
    def.collider.shape = ColliderShape::Circle;
    def.collider.radius = radius;
    def.collider.trigger = true;
    return def;
}

/// The body of one object: its definition and, once attached to a world, the Box2D body.
struct PhysicsBody {
    BodyDef def;
    b2Body* body = nullptr;
};

}  // namespace sb
