#pragma once

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// Lays out the UI children of `Stack` in one column, top to bottom, `Spacing` reference pixels
/// apart, and makes `Stack` exactly as tall as they are. Hidden children and labels without
/// text take no room, so rows that a match leaves empty leave no gap.
///
/// It only sets each child's vertical offset (their anchors and pivots should be at the top)
/// and the stack's height. It runs after every frame, so a change made in a frame is laid out
/// before that frame is drawn. Put it on an object that stays shown: a hidden object runs no
/// hooks, and a stack shown in a frame would otherwise appear one frame unarranged.
class StackLayout : public Behaviour {
  public:
    ObjectHandle Stack;
    /// Gap between two children, reference pixels.
    float Spacing = 0;

    /// Lays the stack out now (also done after every frame).
    void Arrange();

  protected:
    void OnAfterFrame() override { Arrange(); }
};

}  // namespace sb
