/*
 * Links the toggle button to the stored look. Creation finds the resolver and the button and shows
 * the matching picture without recolouring anything; a press then saves, changes the picture and
 * calls the resolver, in that order.
 */
#include "frontend/ui_controller.h"

#include "frontend/prefs_holder.h"
#include "frontend/ui_mode_resolver.h"
#include "platform/runtime.h"

namespace sb {

namespace {

// Searches depth first, the object itself before its children, and skips an inactive child with
// everything below it. The starting object's own active flag is not tested.
SceneObject* FirstButtonAtOrBelow(SceneObject& object) {
    if (object.button) return &object;
    for (SceneObject* child : object.Children()) {
        if (child->IsDestroyed() || !child->ActiveSelf()) continue;
        if (SceneObject* found = FirstButtonAtOrBelow(*child)) return found;
    }
    return nullptr;
}

}  // namespace

void UIController::OnCreated() {
    for (SceneObject* object : Game().ObjectsInHierarchyOrder()) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        if (UIModeResolver* resolver = object->Get<UIModeResolver>()) {
            _modeResolver = resolver;
            break;
        }
    }
    if (SceneObject* button = FirstButtonAtOrBelow(Object())) _uiMode = button->Handle();
    ShowPicture(PrefsHolder::IsDarkMode(Game().Prefs()));
}

void UIController::ToggleUIMode() {
    // Read from the store at each press, so the toggle follows the setting even if something else
    // changed it.
    const bool was = PrefsHolder::IsDarkMode(Game().Prefs());
    // Must come before ResolveMode, whose elements read the stored look to choose their picture or
    // colour.
    PrefsHolder::SaveDarkMode(Game().Prefs(), !was);
    ShowPicture(!was);
    if (UIModeResolver* resolver = _modeResolver.Get()) resolver->ResolveMode();
}

void UIController::ShowPicture(bool dark) {
    SceneObject* toggle = _uiMode.Get();
    if (!toggle || !toggle->image || UIModeImages.size() < 2) return;
    toggle->image->sprite = UIModeImages[dark ? 0 : 1];
}

}  // namespace sb
