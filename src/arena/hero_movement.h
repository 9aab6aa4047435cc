#pragma once

#include "platform/behaviour.h"
#include "platform/object_handle.h"
#include "platform/scene_object.h"
#include "settings/hero_roster.h"

namespace sb {

/// Spins a hero on the spot. One class per hero (ThorMovement ...), each with its own class-wide
/// direction flag and `instance`; the arena controller stops and resumes the spin through
/// `CanRotate` of the live instance.
class HeroMovement : public Behaviour {
  public:
    /// Current orientation, degrees; grows or shrinks without wrapping. The scene sets the start.
    float RotateAngle = 0;
    /// Degrees per second.
    float RotateSpeed = 300;
    /// The hero spins only while set; true from creation.
    bool CanRotate = true;

    Hero WhichHero() const { return hero_; }

    /// The hero's class-wide direction flag (`RotateRightThor` ...): true turns counter-clockwise.
    static bool& RotateRightOf(Hero hero);
    /// The live steering object of `hero`, or nullptr before it was created or once removed.
    static HeroMovement* InstanceOf(Hero hero);
    /// Forgets every class's `instance` (program start).
    static void ResetInstances();

  protected:
    explicit HeroMovement(Hero hero) : hero_(hero) {}

    void OnCreated() override;
    void OnBeforeFirstFrame() override;
    void OnFrame() override;
    /// Stores this object in its class's `instance` under the scene-local rule.
    virtual void Publish() = 0;

  private:
    Hero hero_;
};

/// The class-specific half of a steering class: its own `instance` under the scene-local rule.
template <class Self>
class SteeringOf : public HeroMovement {
  protected:
    explicit SteeringOf(Hero hero) : HeroMovement(hero) {}
    void Publish() override;
};

class ThorMovement final : public SteeringOf<ThorMovement> {
  public:
    ThorMovement() : SteeringOf(Hero::Thor) {}
    static inline bool RotateRightThor = false;
    static inline Ref<ThorMovement> instance;
};

class CaptainMovement final : public SteeringOf<CaptainMovement> {
  public:
    CaptainMovement() : SteeringOf(Hero::Captain) {}
    static inline bool RotateRightCaptain = false;
    static inline Ref<CaptainMovement> instance;
};

class HulkMovement final : public SteeringOf<HulkMovement> {
  public:
    HulkMovement() : SteeringOf(Hero::Hulk) {}
    static inline bool RotateRightHulk = false;
    static inline Ref<HulkMovement> instance;
};

class IronMovement final : public SteeringOf<IronMovement> {
  public:
    IronMovement() : SteeringOf(Hero::Iron) {}
    static inline bool RotateRightIron = false;
    static inline Ref<IronMovement> instance;
};

/// Gives `hero` the steering behaviour of `which` (ThorMovement ...).
HeroMovement& AddSteering(SceneObject& hero, Hero which);

}  // namespace sb
