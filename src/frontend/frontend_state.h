#pragma once

#include <nlohmann/json.hpp>

namespace sb {

class Runtime;

/// Puts the front end's persistent and single instances (the back-key object) back to its
/// program-start value.
void ResetFrontendState();

/// Adds the front end's persistent and single instances (the back-key object) to `state`, one entry
/// per class, under the classes' and fields' own names.
void ReportFrontendState(Runtime& runtime, nlohmann::ordered_json& state);

}  // namespace sb
