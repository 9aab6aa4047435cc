#pragma once

#include "platform/behaviour.h"

namespace sb {

/// Keeps its object inside the visible world, one world unit in from every edge, measured from
/// the live screen size every frame (so it follows a resized or rotated window). Any arena may
/// use it; the heroes of the battle and capture arenas carry it.
class Pscript : public Behaviour {
  public:
    /// Half-extent of the allowed area around the origin, world units; recomputed every frame.
    float XBound = 0;
    float YBound = 0;

    /// Distance kept from each visible edge, world units.
    static constexpr float kMargin = 1;

  protected:
    void OnFrame() override;
};

}  // namespace sb
