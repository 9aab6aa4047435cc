#pragma once

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// The spider's thread: a straight line from a fixed joint to the spider. Its object's line
/// should have two points; a shorter one is given two.
class MakdiKaJhala : public Behaviour {
  public:
    /// Filled in with the scene: the spider, and the object where the thread is fixed (read
    /// once, when the thread is created).
    ObjectHandle Spider;
    ObjectHandle JointPosition;

  protected:
    void OnCreated() override;
    void OnFrame() override;

  private:
    /// This object, whose line is the thread.
    ObjectHandle LR;
};

}  // namespace sb
