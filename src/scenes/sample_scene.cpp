/*
 * Builds this scene as the Battle kind of arena.
 */
#include "platform/runtime.h"
#include "scenes/arena_layout.h"
#include "scenes/scene_list.h"

namespace sb {

void BuildSampleScene(Runtime& runtime) {
    BuildArena(runtime, ArenaKind::Battle);
}

}  // namespace sb
