#include "arena/hero_movement.h"

#include "platform/runtime.h"
#include "platform/single_instance.h"

namespace sb {

bool& HeroMovement::RotateRightOf(Hero hero) {
    switch (hero) {
        case Hero::Thor:
            return ThorMovement::RotateRightThor;
        case Hero::Captain:
            return CaptainMovement::RotateRightCaptain;
        case Hero::Hulk:
            return HulkMovement::RotateRightHulk;
        case Hero::Iron:
            break;
    }
    return IronMovement::RotateRightIron;
}

HeroMovement* HeroMovement::InstanceOf(Hero hero) {
    switch (hero) {
        case Hero::Thor:
            return ThorMovement::instance.Get();
        case Hero::Captain:
            return CaptainMovement::instance.Get();
        case Hero::Hulk:
            return HulkMovement::instance.Get();
        case Hero::Iron:
            break;
    }
    return IronMovement::instance.Get();
}

void HeroMovement::OnCreated() {
    Publish();
    CanRotate = true;
}

void HeroMovement::OnBeforeFirstFrame() {
    // Drawn per steering object, so every match starts with fresh directions.
    RotateRightOf(hero_) = Game().Rng().Range(0, 2) > 0;
}

void HeroMovement::OnFrame() {
    if (!CanRotate) return;
    const float step = RotateSpeed * Game().Time().deltaTime;
    RotateAngle += RotateRightOf(hero_) ? step : -step;
    Object().SetRotation(RotateAngle);
}

void ThorMovement::Publish() {
    PublishSceneLocal(instance, *this);
}
void CaptainMovement::Publish() {
    PublishSceneLocal(instance, *this);
}
void HulkMovement::Publish() {
    PublishSceneLocal(instance, *this);
}
void IronMovement::Publish() {
    PublishSceneLocal(instance, *this);
}

HeroMovement& AddSteering(SceneObject& hero, Hero which) {
    switch (which) {
        case Hero::Thor:
            return hero.Add<ThorMovement>();
        case Hero::Captain:
            return hero.Add<CaptainMovement>();
        case Hero::Hulk:
            return hero.Add<HulkMovement>();
        case Hero::Iron:
            break;
    }
    return hero.Add<IronMovement>();
}

}  // namespace sb
