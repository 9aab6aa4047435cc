#include "platform/physics_world.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/scene_object.h"

// Box2D 2.4, as Debian builds it, times every part of every step for a profile the game never
// reads: in a busy arena the clock reads were a fifth of the frame. Its timer is only ever used
// for that profile, and the library calls it through its symbol table, so these definitions, in
// the executable, are the ones it finds: the profile reads zero and no clock is read.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0;
}

namespace sb {

namespace {

SceneObject* OwnerOf(b2Fixture* fixture) {
    return reinterpret_cast<SceneObject*>(fixture->GetBody()->GetUserData().pointer);
}

Rect FixtureBounds(b2Fixture* fixture) {
    b2AABB box;
    fixture->GetShape()->ComputeAABB(&box, fixture->GetBody()->GetTransform(), 0);
    // Box2D pads polygons by a skin radius; take it off so a 1 x 1 box reads 1 x 1.
    const float skin = fixture->GetShape()->GetType() == b2Shape::e_polygon ? b2_polygonRadius : 0;
    return {{box.lowerBound.x + skin, box.lowerBound.y + skin},
            {box.upperBound.x - skin, box.upperBound.y - skin}};
}

b2BodyType ToBox2D(BodyKind kind) {
    switch (kind) {
        case BodyKind::Static:
            return b2_staticBody;
        case BodyKind::Kinematic:
            return b2_kinematicBody;
        case BodyKind::Dynamic:
            return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

}  // namespace

// Box2D calls back in the middle of its step, when bodies must not be touched; the listener only
// records, and the runtime delivers after the step.
class PhysicsWorld::Listener : public b2ContactListener {
  public:
    std::vector<ContactEvent>* sink = nullptr;

    void BeginContact(b2Contact* contact) override {
        if (!sink) return;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        SceneObject* a = OwnerOf(fa);
        SceneObject* b = OwnerOf(fb);
        if (!a || !b) return;
        const b2Vec2 va = fa->GetBody()->GetLinearVelocity();
        const b2Vec2 vb = fb->GetBody()->GetLinearVelocity();
        sink->push_back({a->Handle(),
                         b->Handle(),
                         fa->IsSensor() || fb->IsSensor(),
                         {vb.x - va.x, vb.y - va.y},
                         FixtureBounds(fa),
                         FixtureBounds(fb)});
    }
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      listener_(std::make_unique<Listener>()) {
    world_->SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Attach(SceneObject& object) {
    if (!object.body_) return;
    Detach(object);
    const BodyDef& def = object.body_->def;
    const Vec3 position = object.Position();

    b2BodyDef bodyDef;
    bodyDef.type = ToBox2D(def.kind);
    bodyDef.position.Set(position.x, position.y);
    bodyDef.angle = object.Rotation() * kDegToRad;
    bodyDef.linearVelocity.Set(def.velocity.x, def.velocity.y);
    bodyDef.gravityScale = def.gravityScale;
    bodyDef.linearDamping = def.linearDamping;
    bodyDef.fixedRotation = def.fixedRotation;
    bodyDef.bullet = def.bullet;
    bodyDef.enabled = object.ActiveInHierarchy();
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(&object);
    b2Body* body = world_->CreateBody(&bodyDef);

    const ColliderDef& collider = def.collider;
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fixture;
    if (collider.shape == ColliderShape::Box) {
        box.SetAsBox(collider.size.x * 0.5f, collider.size.y * 0.5f,
                     b2Vec2(collider.offset.x, collider.offset.y), 0);
        fixture.shape = &box;
    } else {
        circle.m_radius = collider.radius;
        circle.m_p.Set(collider.offset.x, collider.offset.y);
        fixture.shape = &circle;
    }
    fixture.isSensor = collider.trigger;
    fixture.friction = collider.friction;
    fixture.restitution = collider.restitution;
    fixture.restitutionThreshold = collider.restitutionThreshold;
    fixture.density = collider.density;
    body->CreateFixture(&fixture);
    object.body_->body = body;
}

void PhysicsWorld::Detach(SceneObject& object) {
    if (object.body_ && object.body_->body) {
        world_->DestroyBody(object.body_->body);
        object.body_->body = nullptr;
    }
}

void PhysicsWorld::SyncFromObjects(const std::vector<SceneObject*>& objects) {
    for (SceneObject* object : objects) SyncFromObject(*object);
}

void PhysicsWorld::SyncFromObject(SceneObject& object) {
    if (!object.body_ || !object.body_->body) return;
    b2Body* body = object.body_->body;
    const bool enabled = object.ActiveInHierarchy() && !object.IsDestroyed();
    if (body->IsEnabled() != enabled) body->SetEnabled(enabled);
    if (object.placementChanged_) {
        const Vec3 position = object.Position();
        const b2Vec2 at(position.x, position.y);
        const float angle = object.Rotation() * kDegToRad;
        // Moving a body to where it is already would still make Box2D refit its fixtures in the
        // broad phase; most marks come from a parent that moved its children along.
        if (!(body->GetPosition() == at) || body->GetAngle() != angle)
            body->SetTransform(at, angle);
        body->SetAwake(true);
    }
    object.placementChanged_ = false;
}

void PhysicsWorld::Step(float seconds, std::vector<ContactEvent>& events) {
    listener_->sink = &events;
    world_->Step(seconds, 8, 3);
    listener_->sink = nullptr;
}

void PhysicsWorld::SyncToObjects(const std::vector<SceneObject*>& objects) {
    for (SceneObject* object : objects) {
        if (!object->body_ || !object->body_->body) continue;
        b2Body* body = object->body_->body;
        if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
        const b2Vec2 p = body->GetPosition();
        const Vec3 old = object->Position();
        if (p.x != old.x || p.y != old.y) object->SetPosition({p.x, p.y, old.z});
        if (!object->body_->def.fixedRotation) object->SetRotation(body->GetAngle() / kDegToRad);
        object->placementChanged_ = false;
    }
}

}  // namespace sb
