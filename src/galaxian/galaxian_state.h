#pragma once

#include <nlohmann/json.hpp>

namespace sb {

class Runtime;

/// Puts the paddle-and-ball arena's class-wide state back to its program-start value.
void ResetGalaxianState();

/// Adds the paddle-and-ball arena's class-wide state to `state`, one entry per class, under the
/// classes' and fields' own names.
void ReportGalaxianState(Runtime& runtime, nlohmann::ordered_json& state);

}  // namespace sb
