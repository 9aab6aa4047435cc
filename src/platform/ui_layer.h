#pragma once

#include <vector>

#include "platform/geometry.h"
#include "platform/object_handle.h"

namespace sb {

class Runtime;
class SceneObject;

/// The screen-space user interface of a runtime's scene: layout of UI rectangles, pointer
/// hit-testing, clicks and the selected control. It owns no objects; it reads the runtime's.
class UiLayer {
  public:
    explicit UiLayer(Runtime& runtime) : runtime_(runtime) {}
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    /// Scale from reference UI pixels (a 1920 x 1080 canvas) to screen pixels: the canvas is
    /// fitted inside the screen, whatever its shape.
    float Scale() const;
    /// Pixel rectangle of a UI object (top-left origin); empty for a world object.
    Rect ScreenRect(const SceneObject& object) const;

    /// The topmost active UI object under `pixels` that catches the pointer (a button, an
    /// on-screen player button or a picture that catches clicks), honouring the alpha hit-test;
    /// nullptr when nothing is there.
    SceneObject* PointerTargetAt(Vec2 pixels) const;
    /// The button that a click at `pixels` reaches: the pointer target or the nearest of its
    /// parents with a button. nullptr when something else is on top or nothing is there.
    SceneObject* ButtonAt(Vec2 pixels) const;

    /// The UI object last clicked; nullptr when none or removed. Cleared by a scene load.
    SceneObject* SelectedObject() const { return selected_.Get(); }
    /// Clicks `object`'s button as a touch would (selects it, runs its handler); false when it
    /// has no active, interactable button.
    bool Click(SceneObject& object);
    /// Clicks `object` in the input phase of the next frame, as a touch on it would.
    void QueueClick(SceneObject& object);

    /// `object` and every object below it that has a text label, hidden ones included, depth
    /// first. Objects already destroyed are left out.
    std::vector<SceneObject*> TextsBelow(SceneObject& object) const;
    /// The same for pictures (UI images).
    std::vector<SceneObject*> ImagesBelow(SceneObject& object) const;

  private:
    friend class Runtime;
    /// The input phase: queued object clicks, then the pointer clicks latched for this frame.
    void DeliverClicks();
    /// A new scene starts with nothing selected.
    void SceneChanged() { selected_ = {}; }

    Runtime& runtime_;
    ObjectHandle selected_;
    std::vector<ObjectHandle> queuedClicks_;
};

}  // namespace sb
