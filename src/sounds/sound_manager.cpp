/*
 * Publishes the arena's sound holder on creation; each play operation then hands its own slot to
 * the static PlaySlot, which the other sound holders share.
 */
#include "sounds/sound_manager.h"

#include "platform/single_instance.h"

namespace sb {

void SoundManager::OnCreated() {
    PublishSceneLocal(instance, *this);
}

void SoundManager::PlaySlot(const ObjectHandle& slot) {
    // The handle is resolved on each call, and the object must be tested before its sound is read.
    if (SceneObject* object = slot.Get(); object && object->sound) object->sound->Play();
}

void SoundManager::ShootIron() {
    PlaySlot(IronBlast);
}
void SoundManager::ShootHulk() {
    PlaySlot(HulkBlast);
}
void SoundManager::ShootThor() {
    PlaySlot(ThorBlast);
}
void SoundManager::ShootCaptain() {
    PlaySlot(CaptainBlast);
}
void SoundManager::ShootThanos() {
    PlaySlot(ThanosBlast);
}
void SoundManager::ButtonPlay() {
    PlaySlot(ButtonFx);
}

}  // namespace sb
