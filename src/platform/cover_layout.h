#pragma once

#include "platform/behaviour.h"

namespace sb {

/// Sizes its object's UI rectangle to cover its parent's (the screen for a root) with the
/// picture's own proportions: centred, as small as covers, the overflow cropped by the screen
/// edge, never stretched. For background pictures on screens of any shape.
///
/// It sets the object's anchors, pivot, offset and size, when the object is created and after
/// every frame (so a picture changed or a window resized in a frame is covered before that
/// frame is drawn). Without an image, or with a picture whose size is unknown, the rectangle
/// fills the parent.
class CoverLayout : public Behaviour {
  public:
    /// Covers the parent now (also done when created and after every frame).
    void Arrange();

  protected:
    void OnCreated() override { Arrange(); }
    void OnAfterFrame() override { Arrange(); }
};

}  // namespace sb
