#include "scenes/ui_builders.h"

namespace sb {

UiRect Place(Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size) {
    return UiRect{anchor, anchor, pivot, offset, size};
}

SceneObject& Label(Runtime& runtime, const std::string& name, SceneObject* parent, UiRect rect,
                   const std::string& text, float fontSize, Color colour, TextAlign align) {
    SceneObject& label = runtime.CreateObject(name, parent);
    label.ui = rect;
    label.text = TextLabel{text, fontSize, colour, true, align};
    return label;
}

std::string PlayerKeyName(const Runtime& runtime, Hero hero) {
    const HeroInfo& info = Info(hero);
    std::string name = runtime.Controls().KeyName(std::string(info.button));
    return name.empty() ? std::string(info.defaultKeyName) : name;
}

}  // namespace sb
