#include "arena/stone_script.h"

#include <array>
#include <string>

#include "arena/button_cross_script.h"
#include "arena/kill_ledger.h"
#include "arena/thanos_movement.h"
#include "platform/runtime.h"
#include "settings/hero_roster.h"

namespace sb {

namespace {

// The order in which the hero tags are compared; every comparison is made.
constexpr std::array<Hero, 4> kVictimOrder{Hero::Thor, Hero::Captain, Hero::Iron, Hero::Hulk};

}  // namespace

void StoneScript::OnBeforeFirstFrame() {
    StartSequence("DestroyBullet", DestroyBullet());
}

Sequence StoneScript::DestroyBullet() {
    co_await WaitSeconds{kLifeSeconds};
    Object().Destroy();
}

void StoneScript::OnTriggerContact(const Contact& contact) {
    const std::string& tag = contact.other->tag;
    for (const Hero victim : kVictimOrder) {
        if (tag != Info(victim).heroTag) continue;
        // The removal waits for the end of the step, so the score below is still counted.
        Object().Destroy();
        ButtonCrossScript::DiedOf(victim) = true;
        ThanosMovement::ThanosPoint += 1;
        if (KDManagerScript* ledger = KDManagerScript::instance.Get()) ledger->DeathOf(victim) += 1;
    }
}

}  // namespace sb
