#include "platform/runtime.h"
#include "scenes/placeholder_scene.h"
#include "scenes/scene_list.h"

namespace sb {

void BuildSampleScene(Runtime& runtime) { BuildPlaceholderScene(runtime, "SampleScene"); }

}  // namespace sb
