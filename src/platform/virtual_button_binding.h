#pragma once

#include <functional>
#include <string>

#include "platform/behaviour.h"

namespace sb {

/// Binds a virtual button to an operation, the way a UI button binds a click: every press of
/// `Button` (from a key, a finger on its on-screen button, a controller) calls `OnPress` once.
/// Put it on the on-screen button itself: while that object is hidden the binding is silent too,
/// so a player whose button is not shown cannot act through the keyboard either.
class VirtualButtonBinding : public Behaviour {
  public:
    /// The virtual button's name ("Jump" ...).
    std::string Button;
    /// Called in the frame hook of every frame in which the button went down.
    std::function<void()> OnPress;

  protected:
    void OnFrame() override;
};

}  // namespace sb
