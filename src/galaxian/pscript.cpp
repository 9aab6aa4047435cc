#include "galaxian/pscript.h"

#include <algorithm>

#include "platform/runtime.h"

namespace sb {

void Pscript::OnFrame() {
    XBound = Game().VisibleHalfWidth() - kMargin;
    YBound = Game().MainCamera().orthographicHalfHeight - kMargin;
    // On a screen too narrow for the margin the area collapses onto the centre line rather than
    // inverting the clamp.
    const float x = std::max(XBound, 0.0f);
    const float y = std::max(YBound, 0.0f);
    const Vec3 at = Object().Position();
    Object().SetPosition({std::clamp(at.x, -x, x), std::clamp(at.y, -y, y), 0});
}

}  // namespace sb
