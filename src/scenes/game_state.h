#pragma once

#include <nlohmann/json.hpp>

namespace sb {

class Runtime;

/// The game's class-wide state and the live controllers' fields, by their names, for the
/// script runner's dump.
nlohmann::ordered_json DumpGameState(Runtime& runtime);

/// Puts every class-wide field of the game back to its program-start value, through each
/// subsystem's own reset. Tests call it between cases.
void ResetClassState();

}  // namespace sb
