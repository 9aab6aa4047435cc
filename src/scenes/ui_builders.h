#pragma once

#include <string>

#include "platform/runtime.h"
#include "settings/hero_roster.h"

namespace sb {

/// One UI rectangle: a point of the parent (0,0 top-left .. 1,1 bottom-right), the point of this
/// rectangle that sits on it, an offset and a size in reference pixels.
UiRect Place(Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size);

/// A bold text label in screen space.
SceneObject& Label(Runtime& runtime, const std::string& name, SceneObject* parent, UiRect rect,
                   const std::string& text, float fontSize, Color colour,
                   TextAlign align = TextAlign::Center);

/// A full-screen backdrop showing `sprite` under the world (see Image::backdrop), uncut by the
/// screen's shape; a root, or the last child of `parent`.
SceneObject& Backdrop(Runtime& runtime, const std::string& name, const std::string& sprite,
                      SceneObject* parent = nullptr);

/// The key that presses `hero`'s button, as the keyboard layout in use names it ("Q" ...); the
/// US name when no window back end has named it (headless runs, tests).
std::string PlayerKeyName(const Runtime& runtime, Hero hero);

}  // namespace sb
