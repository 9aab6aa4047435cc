#include "scenes/game_state.h"

#include "arena/arena_state.h"
#include "frontend/frontend_state.h"
#include "galaxian/galaxian_state.h"
#include "sounds/sound_state.h"

namespace sb {

nlohmann::ordered_json DumpGameState(Runtime& runtime) {
    // Grouped by class, each subsystem adding its own; later enemies carry fields of the same
    // names as the first one, so a flat list would collide.
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    ReportArenaState(runtime, state);
    ReportGalaxianState(runtime, state);
    ReportSoundState(runtime, state);
    ReportFrontendState(runtime, state);
    return state;
}

void ResetClassState() {
    ResetArenaState();
    ResetGalaxianState();
    ResetSoundState();
    ResetFrontendState();
}

}  // namespace sb
