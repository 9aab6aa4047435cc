#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// The mute switch. It applies the stored "Muted" setting when it starts and toggles it on
/// every press; the pause it sets belongs to the application, so the arenas stay silent too.
class MuteManager : public Behaviour {
  public:
    /// Pictures, filled in with the scene: element 0 is shown while muted, element 1 while
    /// sound is on; further elements are left alone.
    std::vector<ObjectHandle> images;

    /// Called by the mute button: switches, stores the new state at once, plays no click.
    void MutePressed();
    /// The current state (for the state dump and tests).
    bool Muted() const { return IsMuted; }

  protected:
    void OnBeforeFirstFrame() override;

  private:
    /// Sets the application's pause and shows the picture of the current state.
    void Apply();

    bool IsMuted = false;
};

}  // namespace sb
