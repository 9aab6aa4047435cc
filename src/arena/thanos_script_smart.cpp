#include "arena/thanos_script_smart.h"

#include "platform/float_chars.h"
#include "platform/runtime.h"

namespace sb {

namespace {

// The short decimal form of the log: seven significant digits, trailing zeros dropped.
std::string Short(float value) {
    char buffer[32];
    return std::string(buffer, WriteGeneral(buffer, buffer + sizeof buffer, value, 7));
}

}  // namespace

void ThanosScriptSmart::ResetClassWide() {
    CanFire = false;
    ThanosDied = false;
    ThanosPoint = 0;
}

std::string ThanosScriptSmart::BoundsLine(float xBound, float yBound) {
    return Short(xBound) + "Aur" + Short(yBound);
}

void ThanosScriptSmart::OnFrame() {
    // No walking and no bounds check: he stays where he stands.
    if (!VolleyStep()) return;
    const Vec2 bounds = MovementBounds();
    Game().DebugLog().Write(BoundsLine(bounds.x, bounds.y));
}

void ThanosScriptSmart::OnCountdownOver() {
    Game().DebugLog().Write("YEEEEEEEEEEEEEEE");
}

}  // namespace sb
