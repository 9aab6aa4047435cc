#pragma once

#include <vector>

#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/object_handle.h"
#include "platform/ui_components.h"

namespace sb {

class Runtime;
class SceneObject;

/// The screen-space user interface of a runtime's scene: layout of UI rectangles, pointer
/// hit-testing, clicks, the selected control and the menu keys that move it. It owns no
/// objects; it reads the runtime's.
class UiLayer {
  public:
    explicit UiLayer(Runtime& runtime) : runtime_(runtime) {}
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    /// Scale from reference UI pixels to screen pixels: a 1920 x 1080 canvas fitted inside the
    /// screen, whatever its shape; in portrait (see Portrait) a 1080 x 1440 one instead, so at
    /// least that much is visible there.
    float Scale() const;
    /// Whether the scene's UI turns with the screen: while set, a screen taller than wide fits
    /// the portrait canvas (a 1920-wide canvas would make text tiny there), and objects and
    /// labels with a portrait placement or size use it. Set by default: a scene authored for
    /// screens lying down only clears it when it is built; a scene load sets it again.
    void SetTurnsWithScreen(bool turns) { turnsWithScreen_ = turns; }
    /// The screen is taller than wide and the scene's UI turns with it.
    bool Portrait() const;
    /// A label's font size in reference pixels on the current screen.
    float FontSize(const TextLabel& label) const;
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
    /// Clicks `object` in the input phase of the next frame, as a touch on its centre would:
    /// when something else covers it there (a panel, a loading screen) the click is dropped
    /// with a log line.
    void QueueClick(SceneObject& object);

    // Menu keys. Keys move a focus between the buttons a touch could reach now; a pointer
    // click takes the focus away again, so mouse players see no highlight.
    /// The buttons the menu keys can reach, in hierarchy order: active, interactable and not
    /// covered at their centre by anything else, so a panel on top hides the buttons below it.
    std::vector<SceneObject*> NavigableButtons() const;
    /// The button the menu keys act on (the renderer highlights it): the selected object while
    /// keys chose it and it can still be reached; nullptr otherwise.
    SceneObject* Focused() const;
    /// Acts on one menu key: a direction moves the focus to the nearest reachable button that
    /// way (none there: it stays), Next and Previous go through the buttons in hierarchy order
    /// and wrap, Confirm clicks the focused button. With nothing focused any key first focuses
    /// the first reachable button. Returns whether the focus moved or a button was clicked.
    bool PressMenuKey(MenuKey key);
    /// Whether a shown picture takes the keys (see Image::takesKeys).
    bool KeysTaken() const;
    /// Whether a player's on-screen button can be pressed now (a match is being played).
    bool PlayerButtonReachable() const;

    /// `object` and every object below it that has a text label, hidden ones included, depth
    /// first. Objects already destroyed are left out.
    std::vector<SceneObject*> TextsBelow(SceneObject& object) const;
    /// The same for pictures (UI images).
    std::vector<SceneObject*> ImagesBelow(SceneObject& object) const;

  private:
    friend class Runtime;
    /// The input phase: queued object clicks, then the pointer clicks latched for this frame,
    /// then the menu keys (dropped, with the back key, while a shown picture takes them).
    void DeliverInput();
    /// A new scene starts with nothing selected and nothing focused.
    void SceneChanged() {
        selected_ = {};
        keyFocus_ = false;
        turnsWithScreen_ = true;
    }
    bool Reachable(const SceneObject& object) const;
    void Focus(SceneObject* object);
    /// A focus lost to a panel opening or closing moves to the first reachable button.
    void KeepFocus();

    Runtime& runtime_;
    ObjectHandle selected_;
    /// The selection came from the menu keys.
    bool keyFocus_ = false;
    bool turnsWithScreen_ = true;
    std::vector<ObjectHandle> queuedClicks_;
};

}  // namespace sb
