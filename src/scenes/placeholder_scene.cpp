/*
 * Builds a scene of one UI object: its title in white, size 96, centred on the screen.
 */
#include "scenes/placeholder_scene.h"

#include "platform/runtime.h"

namespace sb {

void BuildPlaceholderScene(Runtime& runtime, const std::string& title) {
    SceneObject& label = runtime.CreateObject("Title");
    label.ui = UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 200}};
    label.text = TextLabel{title, 96, {1, 1, 1, 1}, true};
}

}  // namespace sb
