#include "platform/runtime.h"
#include "scenes/placeholder_scene.h"
#include "scenes/scene_list.h"

namespace sb {

void BuildMainMenu(Runtime& runtime) {
    BuildPlaceholderScene(runtime, "MainMenu");
}

}  // namespace sb
