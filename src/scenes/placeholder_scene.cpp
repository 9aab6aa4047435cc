#include "scenes/placeholder_scene.h"

#include "platform/runtime.h"
#include "scenes/menu_art.h"

namespace sb {

void BuildPlaceholderScene(Runtime& runtime, const std::string& title, SceneObject* parent) {
    RegisterMenuArt(runtime);
    SceneObject& label = runtime.CreateObject("Title", parent);
    label.ui = UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 200}};
    label.text = TextLabel{title, 96, {0.07f, 0.07f, 0.07f, 1}, true};
    label.image = Image{kMenuCardSprite, {1, 1, 1, 1}};
    label.image->catchesClicks = false;
}

}  // namespace sb
