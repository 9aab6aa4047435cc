#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/geometry.h"

namespace sb {

/// An image with a picture of its own for each look. The resolver leaves its colour alone and
/// asks it for the current look's picture instead; giving both looks the same picture keeps a
/// coloured image (a hero, a preview) exactly as authored.
class UIModeElement : public Behaviour {
  public:
    /// Shown in the light look. Empty: the element changes nothing at all.
    std::string LightModeSprite;
    /// Shown in the dark look.
    std::string DarkModeSprite;
    /// A text on this object that keeps its hue in both looks (a hero's name in the hero's
    /// colour): the resolver sets it to this colour in the light look and to `DarkModeTextColour`
    /// in the dark one, instead of swapping it. Unset: the text is swapped like any other.
    bool KeepsTextColour = false;
    Color LightModeTextColour{0, 0, 0, 1};
    Color DarkModeTextColour{1, 1, 1, 1};

    /// Sets the sprite of the image on this object to the current look's picture. Absolute,
    /// unlike the colour swap: calling it twice shows the same picture.
    void ResolveImage();
    /// Sets the text on this object to the current look's colour when it keeps its colour.
    /// Absolute, like ResolveImage.
    void ResolveText();
};

}  // namespace sb
