#pragma once

#include "platform/behaviour.h"
#include "platform/geometry.h"

namespace sb {

/// Places its object once, when it is created, at a corner of the visible world moved inwards:
/// the right anchor is the top-right corner, the left anchor the bottom-left one (the two are
/// mirror images through the centre). Not repeated when the screen changes later.
class PositionCorrector : public Behaviour {
  public:
    /// Inward distance from the corner, world units, filled in with the scene; z is not used.
    Vec3 Offset;
    /// The corner's distance from the centre, one unit in from the visible edges; computed when
    /// the object is created.
    float XBound = 0;
    float YBound = 0;
    /// Which corner, filled in with the scene; with both set the left anchor wins.
    bool IsLeftAnchor = false;
    bool IsRightAnchor = false;

    /// Distance of the corner from the visible edges, world units.
    static constexpr float kMargin = 1;

  protected:
    void OnCreated() override;
};

}  // namespace sb
