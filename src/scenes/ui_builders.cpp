/*
 * Small helpers that create UI objects already filled in, and look up the key name shown for a
 * hero.
 */
#include "scenes/ui_builders.h"

namespace sb {

UiRect Place(Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size) {
    // Both anchors are the same point, so the size is absolute and does not stretch with the
    // parent.
    return UiRect{anchor, anchor, pivot, offset, size};
}

SceneObject& Label(Runtime& runtime, const std::string& name, SceneObject* parent, UiRect rect,
                   const std::string& text, float fontSize, Color colour, TextAlign align) {
    SceneObject& label = runtime.CreateObject(name, parent);
    label.ui = rect;
    label.text = TextLabel{text, fontSize, colour, true, align};
    return label;
}

SceneObject& Backdrop(Runtime& runtime, const std::string& name, const std::string& sprite,
                      SceneObject* parent) {
    SceneObject& backdrop = runtime.CreateObject(name, parent);
    // Anchors at opposite corners with zero size make the rectangle cover its whole parent.
    backdrop.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    backdrop.image = Image{sprite, {1, 1, 1, 1}};
    backdrop.image->catchesClicks = false;
    backdrop.image->backdrop = true;
    return backdrop;
}

std::string PlayerKeyName(const Runtime& runtime, Hero hero) {
    const HeroInfo& info = Info(hero);
    // An empty name means the key has not been named, so the roster's default is used.
    std::string name = runtime.Controls().KeyName(std::string(info.button));
    return name.empty() ? std::string(info.defaultKeyName) : name;
}

}  // namespace sb
