#pragma once

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// The main menu's sound holder: the click of the menu's buttons.
class MenuSoundManager : public Behaviour {
  public:
    /// The click slot, filled in with the scene.
    ObjectHandle ButtonFX;

    /// The holder of the current menu; a reloaded menu's holder takes over.
    static inline Ref<MenuSoundManager> instance;

    /// Plays `ButtonFX`.
    void ButtonSOund();

  protected:
    void OnCreated() override;
};

}  // namespace sb
