/*
 * Gives scene objects their placement, activity, hierarchy, behaviours and body. Position and
 * rotation are stored relative to the parent; world values are worked out up the parent chain on
 * each read, and world writes are turned back into local ones. Placement writes flag the whole
 * subtree, while changes of activity, parent, behaviours or body reach the runtime through its
 * flags and calls. Destroying an object here just marks it.
 */
#include "platform/scene_object.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/behaviour.h"
#include "platform/runtime.h"

namespace sb {

namespace {

// Positive angles turn counter-clockwise with y up: (1, 0) by 90 degrees becomes (0, 1).
Vec2 Rotated(Vec2 v, float degrees) {
    const float a = degrees * kDegToRad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

SceneObject::SceneObject(Runtime& runtime, std::string objectName, std::uint64_t serial)
    : name(std::move(objectName)),
      runtime_(&runtime),
      serial_(serial),
      anchor_(std::make_shared<ObjectAnchor>(ObjectAnchor{this})) {}

SceneObject::~SceneObject() {
    // Handles share this anchor, so clearing it makes those still held read as absent.
    anchor_->object = nullptr;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* object = this; object; object = object->parent_)
        if (!object->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Raised even when a hidden parent keeps the object from showing; the created hooks need the
    // whole chain active.
    if (active) runtime_->startsPending_ = true;
    if (active && ActiveInHierarchy()) runtime_->RunCreated(*this);
}

void SceneObject::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    runtime_->anyDestroyed_ = true;
    // The check above ends the walk at subtrees already marked.
    for (SceneObject* child : children_) child->Destroy();
}

Vec3 SceneObject::Position() const {
    if (!parent_) return localPosition_;
    const Vec3 origin = parent_->Position();
    // A parent at (10, 0) turned 90 degrees puts a child with local (2, 0) at (10, 2); z is added
    // unturned.
    const Vec2 offset = Rotated(XY(localPosition_), parent_->Rotation());
    return {origin.x + offset.x, origin.y + offset.y, origin.z + localPosition_.z};
}

void SceneObject::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    const Vec3 origin = parent_->Position();
    // Undoes Position(): world (10, 2) under that parent leaves (0, 2), which turns back to local
    // (2, 0).
    const Vec2 offset = Rotated({world.x - origin.x, world.y - origin.y}, -parent_->Rotation());
    SetLocalPosition({offset.x, offset.y, world.z - origin.z});
}

void SceneObject::SetLocalPosition(Vec3 local) {
    localPosition_ = local;
    MarkPlacementChanged();
}

float SceneObject::Rotation() const {
    return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

void SceneObject::SetRotation(float worldDegrees) {
    SetLocalRotation(parent_ ? worldDegrees - parent_->Rotation() : worldDegrees);
}

void SceneObject::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkPlacementChanged();
}

void SceneObject::MarkPlacementChanged() {
    placementChanged_ = true;
    for (SceneObject* child : children_) child->MarkPlacementChanged();
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == parent_ || parent == this) return;
    // Read before the parent changes, since both values depend on it; they are written back below
    // against the new parent.
    const Vec3 position = Position();
    const float rotation = Rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    runtime_->startsPending_ = true;
    if (parent_) parent_->children_.push_back(this);
    runtime_->HierarchyChanged();
    SetPosition(position);
    SetRotation(rotation);
    // A marked parent has already passed its mark to its children, so a late arrival has to be
    // marked here.
    if (parent_ && parent_->destroyed_) Destroy();
}

SceneObject* SceneObject::Child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

void SceneObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
    behaviour->object_ = this;
    behaviours_.push_back(std::move(behaviour));
    runtime_->OnBehaviourAdded(*this);
}

void SceneObject::AddBody(const BodyDef& def) {
    // Detached first, because the next line overwrites the record that points to the old body.
    if (body_) runtime_->physics_->Detach(*this);
    body_ = PhysicsBody{def, nullptr};
    runtime_->OnBodyAdded(*this);
}

Vec2 SceneObject::Velocity() const {
    if (!body_) return {};
    if (!body_->body) return body_->def.velocity;
    const b2Vec2 v = body_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void SceneObject::SetVelocity(Vec2 velocity) {
    if (!body_) return;
    // Kept in the definition too, which Velocity() reads while there is no physics body.
    body_->def.velocity = velocity;
    if (body_->body) body_->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

Rect SceneObject::ColliderBounds() const {
    const Vec3 p = Position();
    if (!body_) return {{p.x, p.y}, {p.x, p.y}};
    const ColliderDef& c = body_->def.collider;
    const Vec2 centre = XY(p) + Rotated(c.offset, Rotation());
    if (c.shape == ColliderShape::Circle)
        return {{centre.x - c.radius, centre.y - c.radius},
                {centre.x + c.radius, centre.y + c.radius}};
    // The box turns with the object; its bounds are those of the four turned corners.
    const float a = Rotation() * kDegToRad;
    // A 4 by 2 box turned 90 degrees gets halfW 1 and halfH 2.
    const float halfW =
        std::abs(std::cos(a)) * c.size.x * 0.5f + std::abs(std::sin(a)) * c.size.y * 0.5f;
    const float halfH =
        std::abs(std::sin(a)) * c.size.x * 0.5f + std::abs(std::cos(a)) * c.size.y * 0.5f;
    return {{centre.x - halfW, centre.y - halfH}, {centre.x + halfW, centre.y + halfH}};
}

}  // namespace sb
