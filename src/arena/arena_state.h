#pragma once

#include <nlohmann/json.hpp>

namespace sb {

class Runtime;

/// Puts the arenas' class-wide state (points, died flags, spin directions, the enemies' flags,
/// the barriers' sense, the single instances) back to its program-start value.
void ResetArenaState();

/// Adds the arenas' class-wide state and the live controller's fields to `state`, one entry per
/// class, under the classes' and fields' own names.
void ReportArenaState(Runtime& runtime, nlohmann::ordered_json& state);

}  // namespace sb
