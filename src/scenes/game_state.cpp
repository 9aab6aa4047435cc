#include "scenes/game_state.h"

#include "arena/arena_state.h"
#include "frontend/frontend_state.h"
#include "galaxian/galaxian_state.h"
#include "platform/runtime.h"
#include "settings/hero_roster.h"
#include "settings/win_tally.h"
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
    // Across the arenas: a seat is the computer's while a program drives its button.
    nlohmann::ordered_json& seats = state["ComputerSeats"];
    nlohmann::ordered_json& tally = state["Tally"];
    for (const HeroInfo& info : kRoster) {
        const std::string name(info.name);
        seats[name] = runtime.Controls().TakenOver(info.button);
        tally[name] = WinTally::WinsOf(info.hero);
    }
    return state;
}

void ResetClassState() {
    ResetArenaState();
    ResetGalaxianState();
    ResetSoundState();
    ResetFrontendState();
    WinTally::Reset();
}

}  // namespace sb
