/*
 * Turns button presses into direction flags, and the flags into paddle velocities at each physics
 * step. The per-hero button methods go through `ButtonPressed`, which flips a flag and moves
 * nothing itself; the next `OnFixedStep` picks it up.
 */
#include "galaxian/pallet_controller.h"

#include "galaxian/galaxian_manager.h"
#include "galaxian/height_band.h"
#include "platform/runtime.h"

namespace sb {

// Indexed by `IndexOf(hero)`: with the first two rows swapped, Thor's button would steer Captain's
// paddle.
const std::array<PalletController::HeroMembers, 4> PalletController::kHeroMembers{{
    {&PalletController::MoveUpThor, &PalletController::Thor},
    {&PalletController::MoveUpCaptain, &PalletController::Captain},
    {&PalletController::MoveUpHulk, &PalletController::Hulk},
    {&PalletController::MoveUpIron, &PalletController::Iron},
}};

const std::array<PalletController::StepRow, 4> PalletController::kStepOrder{{
    {Hero::Hulk, "HulkMovingUP", "HulkMovingDown"},
    {Hero::Captain, "CaptainMovingUp", "CaptainMovingDown"},
    {Hero::Thor, nullptr, nullptr},
    {Hero::Iron, nullptr, nullptr},
}};

void PalletController::ButtonPressed(Hero hero) {
    const GalaxianManager* manager = GalaxianManager::instance.Get();
    // Without a live controller the press still counts; only a finished match blocks it.
    if (manager && manager->IsGameOver) return;
    bool& moveUp = MoveUpOf(hero);
    moveUp = !moveUp;
}

void PalletController::ButtonPressedHulk() {
    ButtonPressed(Hero::Hulk);
}
void PalletController::ButtonPressedCaptain() {
    ButtonPressed(Hero::Captain);
}
void PalletController::ButtonPressedThor() {
    ButtonPressed(Hero::Thor);
}
void PalletController::ButtonPressedIron() {
    ButtonPressed(Hero::Iron);
}

void PalletController::OnFixedStep() {
    // Hidden paddles are driven and bounded like the others; nobody sees it.
    for (const StepRow& row : kStepOrder) {
        const HeroMembers& members = kHeroMembers[IndexOf(row.hero)];
        const bool up = this->*members.moveUp;
        if (SceneObject* paddle = (this->*members.paddle).Get())
            paddle->SetVelocity({0, up ? PanelSpeed : -PanelSpeed});
        if (row.movingUpLine) Game().DebugLog().Write(up ? row.movingUpLine : row.movingDownLine);
    }
    // A separate pass, after every velocity is set: a paddle at y 1.70 goes back to 1.65 but keeps
    // its upward velocity.
    for (const StepRow& row : kStepOrder)
        if (SceneObject* paddle = (this->*kHeroMembers[IndexOf(row.hero)].paddle).Get())
            ApplyHeightBand(*paddle);
}

}  // namespace sb
