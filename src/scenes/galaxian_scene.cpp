#include "platform/runtime.h"
#include "scenes/placeholder_scene.h"
#include "scenes/scene_list.h"
#include "scenes/theme_kit.h"

namespace sb {

void BuildGalaxian(Runtime& runtime) {
    // Like every arena: the stored look and the shop's background apply here too.
    SceneObject& canvas = MakeInterfaceRoot(runtime);
    MakeArenaBackdrop(runtime, canvas);
    BuildPlaceholderScene(runtime, "Galaxian", &canvas);
}

}  // namespace sb
