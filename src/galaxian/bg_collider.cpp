/*
 * Recomputes x from the visible width each frame, keeping the object's height and setting z to 0.
 */
#include "galaxian/bg_collider.h"

#include "platform/runtime.h"

namespace sb {

void BGCollider::OnFrame() {
    const float x = Game().VisibleHalfWidth() - kInset;
    const float y = Object().Position().y;
    if (IsRight) Object().SetPosition({x, y, 0});
    if (IsLeft) Object().SetPosition({-x, y, 0});
}

}  // namespace sb
