#include "platform/runtime.h"
#include "scenes/placeholder_scene.h"
#include "scenes/scene_list.h"

namespace sb {

void BuildCaptureArea(Runtime& runtime) {
    BuildPlaceholderScene(runtime, "CaptureArea");
}

}  // namespace sb
