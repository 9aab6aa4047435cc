#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing_components.h"
#include "platform/geometry.h"
#include "platform/object_handle.h"
#include "platform/physics_body.h"
#include "platform/sound_source.h"
#include "platform/ui_components.h"

namespace sb {

class Behaviour;
class Runtime;

/// One object of a scene: name, tag, active flag, placement, hierarchy and components.
/// Objects are owned by the runtime; keep an ObjectHandle (or Ref) to refer to one across frames.
class SceneObject {
  public:
    SceneObject(Runtime& runtime, std::string name, std::uint64_t serial);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    /// Compared exactly, case included, by contact rules.
    std::string tag;

    // Components. Present ones take part in drawing, clicks and physics; absent ones cost nothing.
    std::optional<TextLabel> text;
    std::optional<Image> image;
    std::optional<SpriteDrawing> sprite;
    std::optional<Line> line;
    std::optional<Button> button;
    std::optional<Slider> slider;
    std::optional<TouchButton> touchButton;
    std::optional<SoundSource> sound;
    AnimationFlags animation;
    /// Present: the object lives in screen space and is laid out by this rectangle.
    std::optional<UiRect> ui;
    /// The rectangle used instead of `ui` in portrait, in a scene whose UI turns with the screen
    /// (see UiLayer::Portrait). Absent: `ui` in both orientations.
    std::optional<UiRect> portraitUi;

    /// Handle that goes absent when this object is removed.
    ObjectHandle Handle() const { return ObjectHandle(anchor_); }
    Runtime& Game() const { return *runtime_; }
    /// Creation order; hooks run in this order.
    std::uint64_t Serial() const { return serial_; }

    // Activity. Hidden objects run no hooks, have their bodies switched off and are not drawn.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    /// Showing an object for the first time runs the created hook of its behaviours (and of
    /// its children's) at once.
    void SetActive(bool active);

    /// Marks this object and its children; they are removed at the end of the current step
    /// and read as absent from then on. Code after the call still runs.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    // Placement. Positions and rotations are world values unless named Local; rotation is in
    // degrees, counter-clockwise about the screen axis.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 local);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    /// Adds `degrees` to the rotation.
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }
    /// The rotated up vector (-sin a, cos a).
    Vec2 Facing() const { return FacingFromDegrees(Rotation()); }

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    /// Re-parents keeping the world placement; nullptr makes it a root.
    void SetParent(SceneObject* parent);
    const std::vector<SceneObject*>& Children() const { return children_; }
    /// nullptr when out of range.
    SceneObject* Child(std::size_t index) const;

    // Behaviours, in the order they were added.
    template <class T, class... Args>
    T& Add(Args&&... args);
    /// The first behaviour of type T, or nullptr.
    template <class T>
    T* Get() const;
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

    // Physics.
    /// Gives the object a body in the scene's world (replacing any earlier one).
    void AddBody(const BodyDef& def);
    bool HasBody() const { return body_.has_value(); }
    const PhysicsBody* Body() const { return body_ ? &*body_ : nullptr; }
    Vec2 Velocity() const;
    /// Sets the body's velocity (no effect without a body).
    void SetVelocity(Vec2 velocity);
    /// World bounding box of the collider; a zero-size box at the position without a body.
    Rect ColliderBounds() const;

  private:
    friend class Runtime;
    friend class PhysicsWorld;
    void AddBehaviour(std::unique_ptr<Behaviour> behaviour);
    void MarkPlacementChanged();

    Runtime* runtime_;
    std::uint64_t serial_;
    std::shared_ptr<ObjectAnchor> anchor_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    /// Set when the placement was written directly, so the body is moved to match.
    bool placementChanged_ = false;
    Vec3 localPosition_;
    float localRotation_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    std::optional<PhysicsBody> body_;
};

template <class T, class... Args>
T& SceneObject::Add(Args&&... args) {
    auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *behaviour;
    AddBehaviour(std::move(behaviour));
    return added;
}

template <class T>
T* SceneObject::Get() const {
    for (const auto& behaviour : behaviours_)
        if (auto* found = dynamic_cast<T*>(behaviour.get())) return found;
    return nullptr;
}

template <class T>
Ref<T>::Ref(T* target) : target_(target) {
    if (target) owner_ = target->Object().Handle();
}

}  // namespace sb
