/*
 * Sets the image's alpha hit threshold once; an object without an image is left alone.
 */
#include "frontend/alpha_button.h"

#include "platform/scene_object.h"

namespace sb {

void AlphaButton::OnBeforeFirstFrame() {
    if (Object().image) Object().image->alphaHitThreshold = AlphaThreshold;
}

}  // namespace sb
