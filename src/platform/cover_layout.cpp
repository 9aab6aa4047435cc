#include "platform/cover_layout.h"

#include "platform/runtime.h"

namespace sb {

void CoverLayout::Arrange() {
    SceneObject& self = Object();
    UiLayer& ui = Game().Ui();
    const Screen& screen = Game().ScreenSize();
    Rect parent{{0, 0}, {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
    for (const SceneObject* up = self.Parent(); up; up = up->Parent()) {
        if (up->ui) {
            parent = ui.ScreenRect(*up);
            break;
        }
    }
    const SpriteImage* picture = self.image ? Game().Sprites().Find(self.image->sprite) : nullptr;
    const float scale = ui.Scale();
    if (!picture || picture->width <= 0 || picture->height <= 0 || !(scale > 0) ||
        parent.Width() <= 0 || parent.Height() <= 0) {
        self.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        return;
    }
    const float aspect = static_cast<float>(picture->width) / static_cast<float>(picture->height);
    Vec2 size{parent.Width(), parent.Width() / aspect};
    if (size.y < parent.Height()) size = {parent.Height() * aspect, parent.Height()};
    self.ui = UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size * (1 / scale)};
}

}  // namespace sb
