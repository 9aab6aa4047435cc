#include "arena/thanos_enemy.h"

#include <algorithm>
#include <string>

#include "arena/button_cross_script.h"
#include "arena/kill_ledger.h"
#include "arena/thanos_movement.h"
#include "platform/handle_edits.h"
#include "platform/runtime.h"
#include "settings/hero_roster.h"
#include "settings/number_format.h"
#include "sounds/sound_manager.h"

namespace sb {

namespace {

// The order in which the projectile tags are compared; an object has one tag, so at most one
// applies.
constexpr std::array<Hero, 4> kShooterOrder{Hero::Captain, Hero::Iron, Hero::Hulk, Hero::Thor};
// A hit on the enemy is worth twice a hit on a hero, in points and in kills.
constexpr int kHitPoints = 2;
constexpr float kHitKills = 2;
// Seconds of a countdown: a whole number from 1 to 3.
constexpr int kShortestCountdown = 1;
constexpr int kLongestCountdown = 3;

}  // namespace

Vec2 ThanosEnemy::MovementBounds() const {
    return {Game().VisibleHalfWidth() - kMovementInset,
            Game().MainCamera().orthographicHalfHeight - kMovementInset};
}

Vec2 ThanosEnemy::ReturnBounds() const {
    return {Game().VisibleHalfWidth() - kReturnInset,
            Game().MainCamera().orthographicHalfHeight - kReturnInset};
}

std::array<Vec2, 8> ThanosEnemy::MarkerPositions(Vec2 bounds) {
    const float x = bounds.x / 2;
    const float y = bounds.y / 2;
    return {{{x, y}, {-x, y}, {-x, -y}, {x, -y}, {0, y}, {0, -y}, {x, 0}, {-x, 0}}};
}

void ThanosEnemy::OnBeforeFirstFrame() {
    CurrentShootTime = StartShootTime;
    for (const Vec2 at : MarkerPositions(MovementBounds()))
        Game().Instantiate(PointsPrefab, {at.x, at.y, 0}, 0);
}

bool ThanosEnemy::VolleyStep() {
    // Both enemies show the count the result reads: his stones' kills.
    const std::string points = FormatZero(ThanosMovement::ThanosPoint);
    SetText(ThanosPointText, points);
    SetText(ThanosPointText2, points);
    Deadchecker();
    if (*state_.died) return false;

    StartShootTime =
        static_cast<float>(Game().Rng().Range(kShortestCountdown, kLongestCountdown + 1));
    Fire();
    CurrentShootTime -= Game().Time().deltaTime;
    if (CurrentShootTime <= 0) {
        OnCountdownOver();
        *state_.canFire = true;
    }
    return true;
}

void ThanosEnemy::Fire() {
    if (!*state_.canFire) return;
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->ShootThanos();
    const Vec3 centre = Object().Position();
    const std::size_t count =
        std::min({ShootPoints.size(), FirePrefabs.size(), static_cast<std::size_t>(kVolley)});
    for (std::size_t i = 0; i < count; ++i) {
        const SceneObject* point = ShootPoints[i].Get();
        if (!point) continue;
        const Vec3 from = point->Position();
        SceneObject& stone = Game().Instantiate(FirePrefabs[i], from, 0);
        stone.SetVelocity(
            {kStoneSpeedFactor * (from.x - centre.x), kStoneSpeedFactor * (from.y - centre.y)});
    }
    *state_.canFire = false;
    CurrentShootTime = StartShootTime;
}

void ThanosEnemy::Deadchecker() {
    if (!*state_.died || returning_) return;
    returning_ = true;
    StartSequence("ThanosActivity", ThanosActivity());
}

Sequence ThanosEnemy::ThanosActivity() {
    const Vec2 area = ReturnBounds();
    const float x = Game().Rng().Range(-area.x, area.x);
    const float y = Game().Rng().Range(-area.y, area.y);
    Object().SetPosition({x, y, 0});
    co_await NextFrame{};
    *state_.died = false;
    returning_ = false;
}

void ThanosEnemy::OnTriggerContact(const Contact& contact) {
    const std::string& tag = contact.other->tag;
    for (const Hero shooter : kShooterOrder) {
        if (tag != Info(shooter).projectileTag) continue;
        *state_.died = true;
        contact.other->Destroy();
        ButtonCrossScript::PointOf(shooter) += kHitPoints;
        // Nobody killed him for good: no death is counted for the enemy.
        if (KDManagerScript* ledger = KDManagerScript::instance.Get())
            ledger->KillOf(shooter) += kHitKills;
    }
}

}  // namespace sb
