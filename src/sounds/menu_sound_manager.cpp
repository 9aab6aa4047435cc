/*
 * Publishes the menu's sound holder on creation and plays its click through SoundManager's static
 * PlaySlot, which needs no SoundManager instance.
 */
#include "sounds/menu_sound_manager.h"

#include "platform/single_instance.h"
#include "sounds/sound_manager.h"

namespace sb {

void MenuSoundManager::OnCreated() {
    PublishSceneLocal(instance, *this);
}

void MenuSoundManager::ButtonSOund() {
    SoundManager::PlaySlot(ButtonFX);
}

}  // namespace sb
