#include "galaxian/galaxian_state.h"

namespace sb {

void ResetGalaxianState() {}

void ReportGalaxianState(Runtime& /*runtime*/, nlohmann::ordered_json& /*state*/) {}

}  // namespace sb
