#pragma once

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// Seats the paddles, once before the first frame, at fixed distances from the screen edges of
/// their team's side, whatever the screen's shape: IronCaptain on the right, ThorHulk on the
/// left, each team with an outer place 3.43 in from its edge and an inner one 4.71 in, and a
/// fair draw per team deciding who takes which. Absent heroes are seated like the others.
class PlayerSidePlaceManager : public Behaviour {
  public:
    // Filled in with the scene.
    /// Which team or teams this object seats (IronCaptain first, then ThorHulk).
    bool IsThorHulk = false;
    bool IsIronCaptain = false;
    /// The paddles; each keeps its y.
    ObjectHandle Iron;
    ObjectHandle Captain;
    ObjectHandle Thor;
    ObjectHandle Hulk;

    /// Distances of the two places from a team's screen edge, world units.
    static constexpr float kOuterInset = 3.43f;
    static constexpr float kInnerInset = 4.71f;

  protected:
    void OnBeforeFirstFrame() override;
};

}  // namespace sb
