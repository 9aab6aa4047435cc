#pragma once

#include <array>
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// Shows the evening's wins per hero (WinTally) on a result panel: one label per hero, "THOR 2".
/// It writes after every frame, so the wins a match's end counts in a frame are on the panel
/// drawn in that frame; put it on an object that stays shown (a hidden one runs no hooks).
class TallyBoard : public Behaviour {
  public:
    /// The labels, in roster order, filled in with the scene.
    std::array<ObjectHandle, 4> Counts;

  protected:
    void OnAfterFrame() override;

  private:
    /// What the labels show now; -1 before they were first written.
    std::array<std::int32_t, 4> shown_{-1, -1, -1, -1};
};

}  // namespace sb
