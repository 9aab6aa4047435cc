#pragma once

#include "platform/behaviour.h"

namespace sb {

/// A turning barrier of the obstacle modes. The sense is tossed when a barrier starts and is
/// shared by all of them: the last one to start decides it for the whole match.
class BarrierScript final : public Behaviour {
  public:
    /// Current angle, degrees; the scene sets the start. Not kept between matches.
    float RotateAngle = 0;
    /// Degrees per second.
    float RotateSpeed = 100;

    /// Set: the angle grows (counter-clockwise on screen); clear: it shrinks.
    static inline bool RotateRight = false;

  protected:
    void OnBeforeFirstFrame() override;
    void OnFrame() override;
};

}  // namespace sb
