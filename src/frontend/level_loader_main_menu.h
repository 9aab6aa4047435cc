#pragma once

#include "platform/behaviour.h"
#include "platform/object_handle.h"
#include "platform/sequence.h"

namespace sb {

/// The main menu's loader: opens a scene in the background behind the loading screen and shows
/// the progress on its slider until the new scene replaces the menu (and this loader with it).
class LevelLoaderMainMenu : public Behaviour {
  public:
    /// Hidden until a load starts; nothing hides it again, it goes with the menu.
    ObjectHandle LoadingScreen;
    /// The object whose slider shows the progress, 0..1.
    ObjectHandle slider;

    /// The loader of the current menu; a reloaded menu's loader takes over.
    static inline Ref<LevelLoaderMainMenu> instance;

    /// Starts the load sequence for the scene with build index `sceneIndex` on this loader's
    /// object. An index outside the catalogue (0..3) writes one log line and does nothing
    /// else. A second call while a load runs is not refused: the loading screen, which takes
    /// every touch and key, is what keeps players from making one.
    void LoadLevel(int sceneIndex);

    /// The slider's value for a load's progress: progress / 0.9, clamped to 0..1, since a
    /// load reports 0.9 once it is ready to switch.
    static float SliderValue(float progress);

  protected:
    void OnCreated() override;

  private:
    Sequence LoadLevelAsync(int sceneIndex);
};

}  // namespace sb
