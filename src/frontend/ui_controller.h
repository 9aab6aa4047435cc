#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

class UIModeResolver;

/// The light and dark toggle. When created it finds the scene's resolver and its own button
/// and shows the picture of the stored look; each press stores the other look and has the
/// resolver recolour the interface once.
class UIController : public Behaviour {
  public:
    /// Filled in with the scene: element 0 is the toggle's picture while dark mode is on,
    /// element 1 while light mode is on. With fewer than two the picture stays as it is.
    std::vector<std::string> UIModeImages;

    /// Called by the toggle button: stores the other look at once, shows its picture and
    /// recolours the resolver's interface. Without a resolver only the setting and the picture
    /// change.
    void ToggleUIMode();

  protected:
    void OnCreated() override;

  private:
    void ShowPicture(bool dark);

    /// The first active resolver of the loaded scenes.
    Ref<UIModeResolver> _modeResolver;
    /// The object of the toggle's button: this one, or the first active descendant with one.
    ObjectHandle _uiMode;
};

}  // namespace sb
