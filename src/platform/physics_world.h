#pragma once

#include <memory>
#include <vector>

#include "platform/contact.h"
#include "platform/object_handle.h"

class b2World;

namespace sb {

class SceneObject;

/// A begin-contact recorded during the Box2D step, delivered once the step is over.
struct ContactEvent {
    ObjectHandle a;
    ObjectHandle b;
    /// Either collider is a trigger: a trigger contact for both objects, else a collision.
    bool trigger = false;
    /// b's velocity minus a's velocity when the touch began.
    Vec2 relativeVelocityOfBToA;
    Rect boundsA;
    Rect boundsB;
};

/// The Box2D world of one scene, stepped at a fixed rate by the runtime.
class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Creates the Box2D body of `object` from its definition, at its placement.
    void Attach(SceneObject& object);
    /// Destroys the Box2D body of `object`, if any.
    void Detach(SceneObject& object);

    /// Brings bodies in line with the objects: hidden objects' bodies are switched off, and
    /// placements written directly move their bodies.
    void SyncFromObjects(const std::vector<SceneObject*>& objects);
    /// The same for one object (one just made).
    void SyncFromObject(SceneObject& object);
    /// Advances the world by `seconds` and appends the touches that began to `events`.
    void Step(float seconds, std::vector<ContactEvent>& events);
    /// Copies the simulated placements back to the objects.
    void SyncToObjects(const std::vector<SceneObject*>& objects);

  private:
    class Listener;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
};

}  // namespace sb
