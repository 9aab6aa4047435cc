/*
 * Places the object from the camera's visible half-extents.
 */
#include "galaxian/position_corrector.h"

#include "platform/runtime.h"

namespace sb {

void PositionCorrector::OnCreated() {
    XBound = Game().VisibleHalfWidth() - kMargin;
    YBound = Game().MainCamera().orthographicHalfHeight - kMargin;
    const float z = Object().Position().z;
    // With `XBound` 8 and `Offset.x` 2, the right anchor gets x 6, the left -6.
    if (IsRightAnchor) Object().SetPosition({XBound - Offset.x, YBound - Offset.y, z});
    if (IsLeftAnchor) Object().SetPosition({Offset.x - XBound, Offset.y - YBound, z});
}

}  // namespace sb
