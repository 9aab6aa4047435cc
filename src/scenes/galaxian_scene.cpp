#include "platform/runtime.h"
#include "scenes/placeholder_scene.h"
#include "scenes/scene_list.h"

namespace sb {

void BuildGalaxian(Runtime& runtime) {
    BuildPlaceholderScene(runtime, "Galaxian");
}

}  // namespace sb
