#pragma once

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// The paddle-and-ball arena's sound holder. Each slot is a scene object with a sound source;
/// the controller and the ball reach them through the live `instance`.
class SoundManagerGalaxian : public Behaviour {
  public:
    // Slots, filled in with the scene.
    /// The click of the result panel's buttons.
    ObjectHandle ButtonSound;
    /// The ball bounces off a paddle.
    ObjectHandle PalletSound;
    /// A goal that does not win the match.
    ObjectHandle TempWinSound;
    /// The two sounds of the winning goal, started together.
    ObjectHandle WinSound;
    ObjectHandle WinSound2;

    /// The holder of the current scene; a reloaded arena's holder takes over from the last one.
    static inline Ref<SoundManagerGalaxian> instance;

    void PlayButtonSoud();
    void PlayPalletSound();
    void PlayTempWInSound();
    /// Starts `WinSound` and `WinSound2` in the same call.
    void PlayWinSound();

  protected:
    void OnCreated() override;
};

}  // namespace sb
