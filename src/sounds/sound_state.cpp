#include "sounds/sound_state.h"

#include "sounds/menu_sound_manager.h"
#include "sounds/sound_manager.h"
#include "sounds/sound_manager_galaxian.h"

namespace sb {

void ResetSoundState() {
    SoundManager::instance.Reset();
    SoundManagerGalaxian::instance.Reset();
    MenuSoundManager::instance.Reset();
}

void ReportSoundState(Runtime& /*runtime*/, nlohmann::ordered_json& /*state*/) {
    // The holders keep nothing but their instances, which a dump has no use for.
}

}  // namespace sb
