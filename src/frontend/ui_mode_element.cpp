/*
 * Sets a picture or text colour straight from the stored look, so a new look must be saved before
 * these are called.
 */
#include "frontend/ui_mode_element.h"

#include "frontend/prefs_holder.h"
#include "platform/runtime.h"

namespace sb {

void UIModeElement::ResolveImage() {
    // An empty light picture opts the image out in both looks, even when a dark picture is set.
    if (LightModeSprite.empty()) return;
    SceneObject& self = Object();
    if (!self.image) return;
    self.image->sprite = PrefsHolder::IsDarkMode(Game().Prefs()) ? DarkModeSprite : LightModeSprite;
}

}  // namespace sb

namespace sb {

void UIModeElement::ResolveText() {
    SceneObject& self = Object();
    if (!KeepsTextColour || !self.text) return;
    self.text->color =
        PrefsHolder::IsDarkMode(Game().Prefs()) ? DarkModeTextColour : LightModeTextColour;
}

}  // namespace sb
