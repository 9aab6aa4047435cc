/*
 * Adds the catalogue's scenes to the runtime, pairing them with their builders.
 */
#include "scenes/scene_list.h"

#include <string>

#include "platform/runtime.h"
#include "settings/scene_catalogue.h"

namespace sb {

void RegisterScenes(Runtime& runtime) {
    // The position here is the build index, so the order must match the catalogue's.
    const SceneBuilder builders[] = {BuildMainMenu, BuildSampleScene, BuildCaptureArea,
                                     BuildGalaxian};
    for (const SceneInfo& scene : kSceneCatalogue)
        runtime.AddScene(BuildIndex(scene.index), std::string(scene.name),
                         builders[BuildIndex(scene.index)]);
}

}  // namespace sb
