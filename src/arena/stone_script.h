#pragma once

#include "platform/behaviour.h"

namespace sb {

/// The enemy's stone: gone 2 seconds after its first frame, or as soon as it touches a hero,
/// who is knocked out; the kill scores a point for the enemy (`ThanosMovement::ThanosPoint`,
/// whichever enemy fired) and a death for the hero, no kill. Everything else it flies over;
/// the bricks remove it by their own rule.
class StoneScript final : public Behaviour {
  public:
    /// How long an untouched stone lives, seconds.
    static constexpr float kLifeSeconds = 2;

  protected:
    void OnBeforeFirstFrame() override;
    void OnTriggerContact(const Contact& contact) override;

  private:
    Sequence DestroyBullet();
};

}  // namespace sb
