/*
 * Moves the spider by setting its body's vertical velocity in alternating stretches.
 * OnBeforeFirstFrame schedules the first MoveDown, after which each move schedules the other, so
 * exactly one call is pending at a time. OnFrame separately holds the position within bounds.
 */
#include "frontend/spider_main_menu_script.h"

#include <algorithm>

#include "platform/runtime.h"

namespace sb {

SpiderMainMenuScript::SpiderMainMenuScript() {
    // These names must match the strings given to CallLater, or the alternation stops.
    DefineMethod("MoveDown", [this] { MoveDown(); });
    DefineMethod("MoveUp", [this] { MoveUp(); });
}

void SpiderMainMenuScript::OnCreated() {
    MyBody = Object().Handle();
}

void SpiderMainMenuScript::OnBeforeFirstFrame() {
    // The first draw is a wait, not a stretch: no speed is set until it has passed.
    _time = Game().Rng().Range(kMinStretch, kMaxStretch);
    CallLater("MoveDown", _time);
}

void SpiderMainMenuScript::SetVerticalSpeed(float speed) {
    if (SceneObject* body = MyBody.Get()) body->SetVelocity({body->Velocity().x, speed});
}

void SpiderMainMenuScript::MoveDown() {
    Random& random = Game().Rng();
    DownSpeed = random.Range(kMinSpeed, kMaxSpeed);
    SetVerticalSpeed(-DownSpeed);
    _time = random.Range(kMinStretch, kMaxStretch);
    CallLater("MoveUp", _time);
}

void SpiderMainMenuScript::MoveUp() {
    Random& random = Game().Rng();
    UpSpeed = random.Range(kMinSpeed, kMaxSpeed);
    SetVerticalSpeed(UpSpeed);
    _time = random.Range(kMinStretch, kMaxStretch);
    CallLater("MoveDown", _time);
}

void SpiderMainMenuScript::OnFrame() {
    SceneObject& self = Object();
    const Vec3 p = self.Position();
    // Only the position is held; the velocity stays, so at a bound the spider rests until the
    // opposite stretch begins.
    const float y = std::clamp(p.y, -kHalfHeight, kHalfHeight);
    if (y != p.y || p.z != 0) self.SetPosition({p.x, y, 0});
}

}  // namespace sb
