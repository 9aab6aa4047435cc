#include "arena/hero_projectile.h"

#include "arena/button_cross_script.h"
#include "arena/kill_ledger.h"
#include "platform/runtime.h"
#include "settings/object_tags.h"

namespace sb {

void HeroProjectile::OnBeforeFirstFrame() {
    StartSequence("DestroyBullet", DestroyBullet());
}

Sequence HeroProjectile::DestroyBullet() {
    co_await WaitSeconds{kLifeSeconds};
    Object().Destroy();
}

void HeroProjectile::OnTriggerContact(const Contact& contact) {
    const std::string& tag = contact.other->tag;
    // Every comparison is made even after a match; an object has one tag, so one applies.
    for (const Hero victim : victims_) {
        if (tag != Info(victim).heroTag) continue;
        // The removal waits for the end of the step, so the score below is still counted.
        Object().Destroy();
        ButtonCrossScript::DiedOf(victim) = true;
        ButtonCrossScript::PointOf(owner_) += 1;
        if (KDManagerScript* ledger = KDManagerScript::instance.Get()) {
            ledger->KillOf(owner_) += 1;
            ledger->DeathOf(victim) += 1;
        }
    }
    if (tag == tags::kBrick) Object().Destroy();
}

HeroProjectile& AddProjectileRule(SceneObject& projectile, Hero owner) {
    // In roster order: one projectile class per owner.
    using Adder = HeroProjectile& (*)(SceneObject&);
    static constexpr std::array<Adder, 4> kAdders{
        [](SceneObject& o) -> HeroProjectile& { return o.Add<FireThor>(); },
        [](SceneObject& o) -> HeroProjectile& { return o.Add<FireCaptain>(); },
        [](SceneObject& o) -> HeroProjectile& { return o.Add<FireHulk>(); },
        [](SceneObject& o) -> HeroProjectile& { return o.Add<FireIron>(); },
    };
    return kAdders[IndexOf(owner)](projectile);
}

}  // namespace sb
