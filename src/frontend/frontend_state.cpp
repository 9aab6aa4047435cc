#include "frontend/frontend_state.h"

#include "frontend/quit.h"

namespace sb {

void ResetFrontendState() {
    Quit::instance.Reset();
}

void ReportFrontendState(Runtime& /*runtime*/, nlohmann::ordered_json& /*state*/) {}

}  // namespace sb
