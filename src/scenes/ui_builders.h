#pragma once

#include <string>

#include "platform/runtime.h"

namespace sb {

/// One UI rectangle: a point of the parent (0,0 top-left .. 1,1 bottom-right), the point of this
/// rectangle that sits on it, an offset and a size in reference pixels.
UiRect Place(Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size);

/// A bold text label in screen space.
SceneObject& Label(Runtime& runtime, const std::string& name, SceneObject* parent, UiRect rect,
                   const std::string& text, float fontSize, Color colour,
                   TextAlign align = TextAlign::Center);

}  // namespace sb
