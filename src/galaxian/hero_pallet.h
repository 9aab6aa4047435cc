#pragma once

#include "platform/behaviour.h"
#include "platform/object_handle.h"
#include "platform/scene_object.h"
#include "settings/hero_roster.h"

namespace sb {

/// A paddle that drives itself: it slides up or down at `MoveSpeed`, starting in a random
/// direction, and each press of its player reverses it, also after the match is over. One class
/// per hero (ThorPallet ...); the alternative to the central `PalletController`.
class HeroPallet : public Behaviour {
  public:
    // Working state, public for the tests.
    /// True: the paddle moves up. Drawn before the first frame.
    bool MoveUp = false;
    /// Vertical speed, world units per second.
    float MoveSpeed = 3.5f;
    /// The object whose body this moves: its own, taken when it is created.
    ObjectHandle MyBody;

    /// The reversing operation, bound to the player's button in the scene.
    void ButtonPressed() { MoveUp = !MoveUp; }
    Hero WhichHero() const { return hero_; }

  protected:
    explicit HeroPallet(Hero hero) : hero_(hero) {}

    void OnCreated() override;
    void OnBeforeFirstFrame() override;
    void OnFrame() override;
    void OnFixedStep() override;

  private:
    Hero hero_;
};

class ThorPallet final : public HeroPallet {
  public:
    ThorPallet() : HeroPallet(Hero::Thor) {}
};

class CaptainPallet final : public HeroPallet {
  public:
    CaptainPallet() : HeroPallet(Hero::Captain) {}
};

class HulkPallet final : public HeroPallet {
  public:
    HulkPallet() : HeroPallet(Hero::Hulk) {}
};

class IronPallet final : public HeroPallet {
  public:
    IronPallet() : HeroPallet(Hero::Iron) {}
};

/// Gives `paddle` the self-driving paddle behaviour of `which` (ThorPallet ...).
HeroPallet& AddPallet(SceneObject& paddle, Hero which);

}  // namespace sb
