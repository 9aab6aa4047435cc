#pragma once

#include "platform/behaviour.h"
#include "platform/geometry.h"

namespace sb {

/// Recolours the interface below its object for the dark look. Scenes are authored light; when
/// a resolver is created with dark mode stored it swaps once. The swap is relative to the
/// current colours (white and the dark grey trade places, any other colour turns white), so it
/// must run exactly once per change of look.
class UIModeResolver : public Behaviour {
  public:
    /// One swap over every text and image on this object and below it, hidden ones included:
    /// texts first, then images; an image whose object carries a UIModeElement gets its
    /// current look's picture instead and keeps its colour, and a text whose element keeps its
    /// colour gets the current look's colour.
    void ResolveMode();

    /// The colour swap of one colour: white (within 1e-5 in every component together) becomes
    /// the dark grey, anything else becomes white.
    Color Swapped(Color colour) const;

    static constexpr float DarkGrey = 0.07f;

  protected:
    void OnCreated() override;

  private:
    /// ResolveMode when dark mode is stored; the scene is already light otherwise.
    void ResolveDarkMode();

    const Color _darkGrey{DarkGrey, DarkGrey, DarkGrey, 1};
};

}  // namespace sb
