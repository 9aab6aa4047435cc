/*
 * Works in screen pixels from the parent's rectangle and the picture's size, then writes the
 * object's own rectangle in units before the UI scale.
 */
#include "platform/cover_layout.h"

#include "platform/runtime.h"

namespace sb {

void CoverLayout::Arrange() {
    SceneObject& self = Object();
    UiLayer& ui = Game().Ui();
    const Screen& screen = Game().ScreenSize();
    Rect parent{{0, 0}, {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
    // Ancestors without a UI rectangle are passed over; the nearest one that has it is covered,
    // else the screen stays.
    for (const SceneObject* up = self.Parent(); up; up = up->Parent()) {
        if (up->ui) {
            parent = ui.ScreenRect(*up);
            break;
        }
    }
    // A raster picture's pixels, or a vector picture's natural size.
    Vec2 natural;
    const SpriteLibrary& sprites = Game().Sprites();
    if (self.image) {
        if (const SpriteImage* raster = sprites.Find(self.image->sprite))
            natural = {static_cast<float>(raster->width), static_cast<float>(raster->height)};
        else if (const VectorImage* vector = sprites.FindVector(self.image->sprite))
            natural = {static_cast<float>(vector->naturalWidth),
                       static_cast<float>(vector->naturalHeight)};
    }
    const float scale = ui.Scale();
    if (natural.x <= 0 || natural.y <= 0 || !(scale > 0) || parent.Width() <= 0 ||
        parent.Height() <= 0) {
        self.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        return;
    }
    const float aspect = natural.x / natural.y;
    Vec2 size{parent.Width(), parent.Width() / aspect};
    // A 1600 x 900 picture over 1080 x 1920 is first 1080 x 607.5, too low, so it becomes about
    // 3413 x 1920.
    if (size.y < parent.Height()) size = {parent.Height() * aspect, parent.Height()};
    // Dividing by the scale, checked positive above, cancels the scaling applied when drawn.
    self.ui = UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size * (1 / scale)};
}

}  // namespace sb
