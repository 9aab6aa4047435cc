#pragma once

#include <array>

#include "platform/behaviour.h"
#include "platform/scene_object.h"
#include "settings/hero_roster.h"

namespace sb {

/// A hero's projectile: gone 2 seconds after its first frame, or as soon as it hits another
/// hero (a point and a kill for its owner, a death for the victim) or a brick. One class per
/// owner (FireThor ...); its template must carry the owner's projectile tag, by which the enemy
/// knows who shot him.
class HeroProjectile : public Behaviour {
  public:
    /// How long an untouched projectile lives, seconds.
    static constexpr float kLifeSeconds = 2;

    Hero Owner() const { return owner_; }
    /// The hero tags this projectile reacts to, in the order they are compared.
    const std::array<Hero, 3>& Victims() const { return victims_; }

  protected:
    HeroProjectile(Hero owner, std::array<Hero, 3> victims) : owner_(owner), victims_(victims) {}

    void OnBeforeFirstFrame() override;
    void OnTriggerContact(const Contact& contact) override;

  private:
    Sequence DestroyBullet();

    Hero owner_;
    std::array<Hero, 3> victims_;
};

/// Gives `projectile` the hit rule of `owner`'s projectiles (FireThor ...).
HeroProjectile& AddProjectileRule(SceneObject& projectile, Hero owner);

class FireThor final : public HeroProjectile {
  public:
    FireThor() : HeroProjectile(Hero::Thor, {Hero::Captain, Hero::Iron, Hero::Hulk}) {}
};

class FireCaptain final : public HeroProjectile {
  public:
    FireCaptain() : HeroProjectile(Hero::Captain, {Hero::Thor, Hero::Iron, Hero::Hulk}) {}
};

class FireHulk final : public HeroProjectile {
  public:
    FireHulk() : HeroProjectile(Hero::Hulk, {Hero::Thor, Hero::Captain, Hero::Iron}) {}
};

class FireIron final : public HeroProjectile {
  public:
    FireIron() : HeroProjectile(Hero::Iron, {Hero::Thor, Hero::Captain, Hero::Hulk}) {}
};

}  // namespace sb
