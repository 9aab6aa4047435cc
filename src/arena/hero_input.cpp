/*
 * Turns one button per hero into movement and shots. Holding it carries the hero along its facing
 * with the spin stopped, pressing it flips the direction of the next spin, and releasing it fires
 * if the seat has enough charge, then resumes the spin. InputStep spends the charge, while
 * Recharge earns it back and renews the firing permission that InputStep reads.
 */
#include "arena/button_cross_script.h"
#include "arena/hero_movement.h"
#include "platform/handle_edits.h"
#include "platform/runtime.h"
#include "settings/number_format.h"
#include "sounds/sound_manager.h"

namespace sb {

void ButtonCrossScript::Recharge(Hero hero) {
    // While the hero is away its meter stands still and keeps its permission.
    if (DiedOf(hero)) return;
    HeroSeat seat = SeatOf(hero);
    seat.current += Game().Time().deltaTime;
    // The meter gains 1 per second of game time, and the test is strictly above 1 because a shot
    // costs 1. At 1.25 a shot is allowed and leaves 0.25; the next short frame then withdraws the
    // permission until the meter passes 1 again. Reaching the cap leaves the permission as it was.
    if (seat.current > seat.capacity)
        seat.current = seat.capacity;
    else
        seat.canFire = seat.current > 1;
    SetText(seat.ammunitionLabel, FormatZero(seat.current));
}

void ButtonCrossScript::Fire(Hero hero) {
    if (DiedOf(hero)) return;
    HeroSeat seat = SeatOf(hero);
    SceneObject* shooter = seat.object.Get();
    if (!shooter) return;
    const Vec2 facing = shooter->Facing();
    SceneObject& projectile = Game().Instantiate(seat.bullet, shooter->Position(), 0);
    projectile.SetVelocity(facing * BulletSpeed);
}

void ButtonCrossScript::InputStep() {
    const Input& input = Game().Controls();
    const float step = Game().Time().deltaTime * MoveSpeed;
    for (const HeroInfo& info : kRoster) {
        HeroSeat seat = SeatOf(info.hero);
        const std::string_view button = info.button;
        const bool canAct = seat.open && !DiedOf(info.hero);
        SceneObject* object = seat.object.Get();
        if (input.Held(button) && canAct && object) {
            const Vec3 at = object->Position();
            const Vec2 facing = object->Facing();
            object->SetPosition({at.x + facing.x * step, at.y + facing.y * step, at.z});
            object->animation.SetBool(std::string(info.animationFlag), true);
            if (HeroMovement* steering = HeroMovement::InstanceOf(info.hero))
                steering->CanRotate = false;
        }
        if (input.Pressed(button) && canAct) {
            // The hold above has already stopped the spin, so the new direction shows only after
            // release.
            bool& rotateRight = HeroMovement::RotateRightOf(info.hero);
            rotateRight = !rotateRight;
        }
    }
    // Releases are handled in the reverse order, Iron first.
    for (auto it = kRoster.rbegin(); it != kRoster.rend(); ++it) {
        const HeroInfo& info = *it;
        if (!input.Released(info.button)) continue;
        HeroSeat seat = SeatOf(info.hero);
        if (SceneObject* object = seat.object.Get())
            object->animation.SetBool(std::string(info.animationFlag), false);
        // A hero that is away only leaves its walk pose and spins again: no sound, no shot
        // and no ammunition spent.
        if (seat.open && seat.canFire && !DiedOf(info.hero)) {
            if (SoundManager* sounds = SoundManager::instance.Get())
                SoundManager::PlaySlot(sounds->BlastOf(info.hero));
            (this->*seat.fire)();
            seat.current -= 1;
        }
        // Stays outside the firing test: a hero knocked out while its button was held would
        // otherwise come back unable to spin.
        if (HeroMovement* steering = HeroMovement::InstanceOf(info.hero))
            steering->CanRotate = true;
    }
}

}  // namespace sb
