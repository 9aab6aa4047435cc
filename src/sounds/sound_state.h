#pragma once

#include <nlohmann/json.hpp>

namespace sb {

class Runtime;

/// Puts the sound holders' single instances back to its program-start value.
void ResetSoundState();

/// Adds the sound holders' single instances to `state`, one entry per class, under the classes' and
/// fields' own names.
void ReportSoundState(Runtime& runtime, nlohmann::ordered_json& state);

}  // namespace sb
