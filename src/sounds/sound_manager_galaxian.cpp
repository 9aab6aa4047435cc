/*
 * Publishes the paddle-and-ball arena's sound holder on creation and plays its slots through
 * SoundManager::PlaySlot, so empty slots are handled in that one place.
 */
#include "sounds/sound_manager_galaxian.h"

#include "platform/single_instance.h"
#include "sounds/sound_manager.h"

namespace sb {

void SoundManagerGalaxian::OnCreated() {
    PublishSceneLocal(instance, *this);
}

void SoundManagerGalaxian::PlayButtonSoud() {
    SoundManager::PlaySlot(ButtonSound);
}

void SoundManagerGalaxian::PlayPalletSound() {
    SoundManager::PlaySlot(PalletSound);
}

void SoundManagerGalaxian::PlayTempWInSound() {
    SoundManager::PlaySlot(TempWinSound);
}

void SoundManagerGalaxian::PlayWinSound() {
    // The two slots are checked separately, so if one is empty the other still starts.
    SoundManager::PlaySlot(WinSound);
    SoundManager::PlaySlot(WinSound2);
}

}  // namespace sb
