#pragma once

#include <string_view>

#include "platform/behaviour.h"

namespace sb {

/// The result panel's actions in the battle and capture arenas. Each plays the click, asks for
/// the next scene and resets the match points; the load happens at the end of the frame, so
/// the next arena already sees the resets.
class GameManager : public Behaviour {
  public:
    /// Back to "MainMenu"; also deletes the mode keys, so the menu starts without a mode.
    void MainMenu();
    /// "SampleScene" again, in the same mode (the keys stay).
    void Replay();
    /// "CaptureArea" again, in the same mode.
    void ReplayCapture();

  private:
    void ClickAndLoad(std::string_view sceneName);
};

}  // namespace sb
