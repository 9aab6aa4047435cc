#pragma once

#include <string>

#include "platform/behaviour.h"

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

    /// Sets the sprite of the image on this object to the current look's picture. Absolute,
    /// unlike the colour swap: calling it twice shows the same picture.
    void ResolveImage();
};

}  // namespace sb
