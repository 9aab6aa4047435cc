#pragma once

#include "arena/thanos_enemy.h"

namespace sb {

/// The enemy Thanos: walks straight ahead, turns by a random angle when he leaves the movement
/// bounds or crosses a turn marker, and fires his volleys (see ThanosEnemy). His class-wide
/// score is the enemy's score in the result, whichever enemy's stones raised it.
class ThanosMovement final : public ThanosEnemy {
  public:
    ThanosMovement() : ThanosEnemy({&CanFire, &ThanosDied}) {}

    /// The next volley is due. Outlives the scene; the arena controller clears it at creation.
    static inline bool CanFire = false;
    /// Hit and not yet placed anew.
    static inline bool ThanosDied = false;
    /// The enemy's points in the current match: one per hero killed by a stone of either
    /// enemy. Whole numbers, 0 at program start.
    static inline float ThanosPoint = 0;

    /// Puts the three class-wide fields back to their program-start values.
    static void ResetClassWide();

    /// Walking speed, world units per second.
    static constexpr float kMoveSpeed = 2;
    /// A turn at the bounds: a whole number of degrees from 90 to 179.
    static constexpr int kBoundTurnMin = 90;
    static constexpr int kBoundTurnMax = 179;
    /// A turn at a marker: 45 to 89 degrees, to either side.
    static constexpr int kMarkerTurnMin = 45;
    static constexpr int kMarkerTurnMax = 89;

  protected:
    void OnFrame() override;
    void OnTriggerContact(const Contact& contact) override;

  private:
    /// Turns once per axis on which he stands outside the bounds, so twice in a corner.
    void TurnAtBounds();

    float MoveSpeed = kMoveSpeed;
};

}  // namespace sb
