#pragma once

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// Keeps an attached object (as a rule a child) upright while the object carrying this turns:
/// after every frame the child's world rotation becomes -sin(θ / 2) degrees, θ being the
/// carrier's rotation, so it never leans by more than one degree.
class ChildRotation : public Behaviour {
  public:
    /// The object to keep upright, filled in with the scene.
    ObjectHandle Child;

  protected:
    void OnAfterFrame() override;
};

}  // namespace sb
