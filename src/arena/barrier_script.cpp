#include "arena/barrier_script.h"

#include "platform/runtime.h"

namespace sb {

void BarrierScript::OnBeforeFirstFrame() {
    RotateRight = Game().Rng().Range(0, 2) > 0;
}

void BarrierScript::OnFrame() {
    const float step = RotateSpeed * Game().Time().deltaTime;
    RotateAngle += RotateRight ? step : -step;
    // Replaces the rotation: the angle is the barrier's own, not added to what it had.
    Object().SetRotation(RotateAngle);
}

}  // namespace sb
