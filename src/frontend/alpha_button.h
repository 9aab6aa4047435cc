#pragma once

#include "platform/behaviour.h"

namespace sb {

/// Makes an irregularly shaped button react only where its picture is opaque enough: before
/// its first frame it hands `AlphaThreshold` to the alpha hit-test of its own object's image.
class AlphaButton : public Behaviour {
  public:
    /// Touches on parts of the picture less opaque than this (0..1) miss the button; 0 makes
    /// the whole rectangle count.
    float AlphaThreshold = 0.1f;

  protected:
    void OnBeforeFirstFrame() override;
};

}  // namespace sb
