#pragma once

#include <string>

#include "arena/thanos_enemy.h"

namespace sb {

/// The smart enemy: stands where he is placed, ignores the turn markers, fires the same volleys
/// and comes back at a random place after a hit (see ThanosEnemy). He keeps class-wide flags of
/// his own; his stones' kills count in `ThanosMovement::ThanosPoint`, which his labels show.
/// Every frame he is in play he writes his bounds to the debug log ("7.888889Aur4"), and
/// "YEEEEEEEEEEEEEEE" each time his countdown runs out.
class ThanosScriptSmart final : public ThanosEnemy {
  public:
    ThanosScriptSmart() : ThanosEnemy({&CanFire, &ThanosDied}) {}

    /// The next volley is due. Outlives the scene; the arena controller clears it at creation.
    static inline bool CanFire = false;
    /// Hit and not yet placed anew.
    static inline bool ThanosDied = false;
    /// This class's own count: nothing raises it (his stones score for `ThanosMovement`).
    static inline float ThanosPoint = 0;

    /// Puts the three class-wide fields back to their program-start values.
    static void ResetClassWide();

    /// The diagnostic line of the bounds: XB, "Aur", YB, each number with at most seven
    /// significant digits and no trailing zeros.
    static std::string BoundsLine(float xBound, float yBound);

  protected:
    void OnFrame() override;
    void OnCountdownOver() override;
};

}  // namespace sb
