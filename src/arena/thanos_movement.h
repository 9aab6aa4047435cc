#pragma once

#include "platform/behaviour.h"

namespace sb {

/// The enemy Thanos. So far only his class-wide score lives here: the arena's result compares
/// it with the heroes' scores and the result panel's actions reset it.
class ThanosMovement : public Behaviour {
  public:
    /// The enemy's points in the current match; whole numbers, 0 at program start.
    static inline float ThanosPoint = 0;
};

}  // namespace sb
