#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/behaviour.h"
#include "platform/geometry.h"
#include "settings/hero_roster.h"

namespace sb {

class Runtime;

/// A capture base: the last hero to walk onto it paints it in the hero's colour and gives it
/// the hero's base tag ("BaseYellow" ...), which is what the capture result counts. Only the
/// four hero tags paint; projectiles, the enemy and everything else leave it as it is. There is
/// no lock or cooldown: every touch paints again and plays the button sound again.
///
/// The base needs a trigger collider on a body that reports contacts with the heroes (Box2D
/// reports a contact only when a dynamic body takes part, and the heroes are kinematic).
class ChangeBaseColor : public Behaviour {
  public:
    /// The sprite colour a hero paints, by hero.
    static Color PaintOf(Hero hero);

  protected:
    void OnCreated() override;
    void OnTriggerContact(const Contact& contact) override;

  private:
    /// Whether the base has a sprite drawing to tint; looked up when the base is created. A
    /// base without one still changes hands by its tag.
    bool spriteRenderer_ = false;
};

/// The number of shown objects carrying each base tag, in roster order (yellow, blue, green,
/// red).
std::array<std::int32_t, 4> CountBases(const Runtime& runtime);

}  // namespace sb
