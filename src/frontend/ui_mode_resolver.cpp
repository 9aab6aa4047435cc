/*
 * Recolours every text and image below its object by inverting what is there now, except where a
 * UIModeElement supplies an absolute value. Creation swaps only if dark is stored; later swaps
 * come from outside, after the new look is saved. Since Swapped sees colours and not the look, a
 * second run undoes white and dark grey.
 */
#include "frontend/ui_mode_resolver.h"

#include "frontend/prefs_holder.h"
#include "frontend/ui_mode_element.h"
#include "platform/runtime.h"

namespace sb {

namespace {

// Squared in single precision, as the test is made: 9.9999994e-11.
constexpr float kWhiteTolerance = 1e-5f;

}  // namespace

Color UIModeResolver::Swapped(Color colour) const {
    const float dr = colour.r - 1;
    const float dg = colour.g - 1;
    const float db = colour.b - 1;
    const float da = colour.a - 1;
    // Alpha counts as well, so a white at alpha 0.9 is 0.01 away, far over the squared tolerance,
    // and becomes opaque white rather than grey.
    const float distance = dr * dr + dg * dg + db * db + da * da;
    if (distance < kWhiteTolerance * kWhiteTolerance) return _darkGrey;
    // The old hue and alpha are lost: red turns white, and the next swap makes it dark grey. A
    // colour that must survive needs a UIModeElement.
    return {1, 1, 1, 1};
}

void UIModeResolver::OnCreated() {
    ResolveDarkMode();
}

void UIModeResolver::ResolveDarkMode() {
    if (PrefsHolder::IsDarkMode(Game().Prefs())) ResolveMode();
}

void UIModeResolver::ResolveMode() {
    UiLayer& ui = Game().Ui();
    for (SceneObject* label : ui.TextsBelow(Object())) {
        UIModeElement* element = label->Get<UIModeElement>();
        // An element alone does not exempt a text; without KeepsTextColour it is swapped like the
        // others.
        if (element && element->KeepsTextColour)
            element->ResolveText();
        else
            label->text->color = Swapped(label->text->color);
    }
    for (SceneObject* picture : ui.ImagesBelow(Object())) {
        // For images the element's presence is enough: the colour is left alone even if
        // ResolveImage changes nothing.
        if (UIModeElement* element = picture->Get<UIModeElement>()) {
            element->ResolveImage();
            continue;
        }
        picture->image->color = Swapped(picture->image->color);
    }
}

}  // namespace sb
