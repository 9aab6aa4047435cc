#pragma once

#include <string>

#include "platform/object_handle.h"
#include "platform/scene_object.h"

namespace sb {

/// Shows or hides the object behind `handle`; an absent object is left alone, so a scene that
/// does without an optional piece still runs.
inline void Show(const ObjectHandle& handle, bool shown) {
    if (SceneObject* object = handle.Get()) object->SetActive(shown);
}

/// Replaces the text of the label behind `handle`; no effect without an object or a label.
inline void SetText(const ObjectHandle& handle, std::string text) {
    SceneObject* object = handle.Get();
    if (object && object->text) object->text->text = std::move(text);
}

}  // namespace sb
