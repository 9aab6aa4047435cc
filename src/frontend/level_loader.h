#pragma once

#include "platform/behaviour.h"

namespace sb {

/// A direct way into the battle arena: no loading screen, no sound, no resets.
class LevelLoader : public Behaviour {
  public:
    /// Opens "SampleScene" (build index 1) at the end of the frame.
    void MainMenuClicked();
};

/// The same direct way into the battle arena, under another name.
class Temp : public Behaviour {
  public:
    /// Opens "SampleScene" (build index 1) at the end of the frame, despite its name.
    void MainMenu();
};

}  // namespace sb
