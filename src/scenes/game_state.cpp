#include "scenes/game_state.h"

#include "platform/runtime.h"

namespace sb {

nlohmann::ordered_json DumpGameState(Runtime& /*runtime*/) { return nlohmann::ordered_json::object(); }

void ResetClassState() {}

}  // namespace sb
