#pragma once

#include <array>

#include "platform/behaviour.h"
#include "platform/object_handle.h"
#include "settings/hero_roster.h"

namespace sb {

/// The arenas' sound holder. Each slot is a scene object with a sound source; the game reaches
/// the slots through the live `instance`, by a play operation or by playing a slot directly.
class SoundManager : public Behaviour {
  public:
    // Slots, filled in with the scene.
    ObjectHandle IronBlast;
    ObjectHandle HulkBlast;
    ObjectHandle ThorBlast;
    ObjectHandle CaptainBlast;
    ObjectHandle ThanosBlast;
    /// The click of the result panel's buttons.
    ObjectHandle ButtonFx;

    /// The holder of the current scene; each arena's holder takes over from the last one.
    static inline Ref<SoundManager> instance;

    void ShootIron();
    void ShootHulk();
    void ShootThor();
    void ShootCaptain();
    void ShootThanos();
    void ButtonPlay();

    /// `ThorBlast`, `CaptainBlast`, ... by hero.
    const ObjectHandle& BlastOf(Hero hero) const { return this->*kBlasts[IndexOf(hero)]; }
    /// The blast slots in roster order.
    static constexpr std::array<ObjectHandle SoundManager::*, 4> kBlasts{
        &SoundManager::ThorBlast, &SoundManager::CaptainBlast, &SoundManager::HulkBlast,
        &SoundManager::IronBlast};
    /// Starts the slot's clip; an empty slot or one without a sound source stays silent.
    static void PlaySlot(const ObjectHandle& slot);

  protected:
    void OnCreated() override;
};

}  // namespace sb
