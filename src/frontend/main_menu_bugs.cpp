/*
 * Keeps a menu figure wandering in legs that alternate between right and left, each with a random
 * speed, slope and length. A leg sets the body's velocity once and schedules the opposite leg by
 * name, so the chain runs on by itself after the first choice. Each frame holds the figure inside
 * its area and matches its rotation to the leg.
 */
#include "frontend/main_menu_bugs.h"

#include <algorithm>

#include "platform/runtime.h"

namespace sb {

MainMenuBugs::MainMenuBugs() {
    // StartLeg schedules legs by these names, so the strings must stay the same in both places.
    DefineMethod("MoveRight", [this] { MoveRight(); });
    DefineMethod("MoveRLeft", [this] { MoveRLeft(); });
}

void MainMenuBugs::OnCreated() {
    MyBody = Object().Handle();
    Random& random = Game().Rng();
    const float x = random.Range(-kStartHalfWidth, kStartHalfWidth);
    const float y = random.Range(-kStartHalfHeight, kStartHalfHeight);
    Object().SetPosition({x, y, 0});
}

void MainMenuBugs::OnBeforeFirstFrame() {
    if (Game().Rng().Range(0, 2) == 0)
        MoveRight();
    else
        MoveRLeft();
}

void MainMenuBugs::MoveRight() {
    StartLeg(true);
}

void MainMenuBugs::MoveRLeft() {
    StartLeg(false);
}

void MainMenuBugs::StartLeg(bool right) {
    Random& random = Game().Rng();
    IsRight = right;
    MoveSpeed = random.Range(kMinSpeed, kMaxSpeed);
    const int a = random.Range(0, 2);
    ISup = a == 0;
    UpdownFactor = a == 0 ? 1 : -1;
    // Both parts have the same size, so the path is diagonal: speed 2 to the right and down gives
    // (2, -2).
    if (SceneObject* body = MyBody.Get())
        body->SetVelocity(
            {right ? MoveSpeed : -MoveSpeed, MoveSpeed * static_cast<float>(UpdownFactor)});
    _time = random.Range(kMinLeg, kMaxLeg);
    CallLater(right ? "MoveRLeft" : "MoveRight", _time);
}

void MainMenuBugs::OnFrame() {
    SceneObject& self = Object();
    const Vec3 p = self.Position();
    // The velocity is left alone, so at a side edge the figure slides along it until a later leg
    // leads away.
    const Vec3 held{std::clamp(p.x, -kHalfWidth, kHalfWidth),
                    std::clamp(p.y, -kHalfHeight, kHalfHeight), 0};
    // Written only when it changes: a placement write also moves the body.
    if (held.x != p.x || held.y != p.y || p.z != 0) self.SetPosition(held);
    DirectionAngle();
}

void MainMenuBugs::DirectionAngle() {
    // Zero points up and positive angles turn left, so up and right is -45 and down and left is
    // 135.
    const float degrees = ISup ? (IsRight ? -45.0f : 45.0f) : (IsRight ? -135.0f : 135.0f);
    if (Object().Rotation() != degrees) Object().SetRotation(degrees);
}

}  // namespace sb
