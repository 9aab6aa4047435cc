#pragma once

#include "platform/behaviour.h"

namespace sb {

/// Keeps its object 2.25 world units in from the left or right screen edge, every frame (so it
/// follows a resized window): nearer the edge than both paddle places. The goal walls carry it.
class BGCollider : public Behaviour {
  public:
    /// Which side the object keeps to, filled in with the scene. With both set the left wins;
    /// with neither the object stays where it is.
    bool IsLeft = false;
    bool IsRight = false;

    /// Distance from the screen edge, world units.
    static constexpr float kInset = 2.25f;

  protected:
    void OnFrame() override;
};

}  // namespace sb
