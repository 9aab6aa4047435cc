/*
 * Spins the heroes and lets other code reach each steering class by Hero value. A new steering
 * object publishes itself as its class's instance, draws a direction before its first frame, then
 * turns a little each frame while CanRotate is set. Lookup, reset and AddSteering share one table
 * of per-class pointers.
 */
#include "arena/hero_movement.h"

#include <array>

#include "platform/runtime.h"
#include "platform/single_instance.h"

namespace sb {

namespace {

/// One steering class's class-wide members, in roster order.
struct SteeringClass {
    bool* rotateRight;
    HeroMovement* (*instance)();
    void (*resetInstance)();
    HeroMovement& (*addTo)(SceneObject& hero);
};

template <class T>
constexpr SteeringClass ClassOf(bool* rotateRight) {
    // The lambdas read T::instance when called, so a later arena's steering object is found
    // without rebuilding the table.
    return {rotateRight, [] { return static_cast<HeroMovement*>(T::instance.Get()); },
            [] { T::instance.Reset(); },
            [](SceneObject& hero) -> HeroMovement& { return hero.Add<T>(); }};
}

// Indexed by IndexOf(hero), so the rows must keep the roster order or one hero's button would
// steer another.
const std::array<SteeringClass, 4> kSteeringClasses{{
    ClassOf<ThorMovement>(&ThorMovement::RotateRightThor),
    ClassOf<CaptainMovement>(&CaptainMovement::RotateRightCaptain),
    ClassOf<HulkMovement>(&HulkMovement::RotateRightHulk),
    ClassOf<IronMovement>(&IronMovement::RotateRightIron),
}};

}  // namespace

bool& HeroMovement::RotateRightOf(Hero hero) {
    return *kSteeringClasses[IndexOf(hero)].rotateRight;
}

HeroMovement* HeroMovement::InstanceOf(Hero hero) {
    return kSteeringClasses[IndexOf(hero)].instance();
}

void HeroMovement::ResetInstances() {
    for (const SteeringClass& steering : kSteeringClasses) steering.resetInstance();
}

void HeroMovement::OnCreated() {
    Publish();
    CanRotate = true;
}

void HeroMovement::OnBeforeFirstFrame() {
    // Drawn per steering object, so every match starts with fresh directions.
    RotateRightOf(hero_) = Game().Rng().Range(0, 2) > 0;
}

// At 300 degrees per second a 0.02 s frame turns the hero 6 degrees. A stopped hero keeps its
// angle and resumes from there.
void HeroMovement::OnFrame() {
    if (!CanRotate) return;
    const float step = RotateSpeed * Game().Time().deltaTime;
    RotateAngle += RotateRightOf(hero_) ? step : -step;
    Object().SetRotation(RotateAngle);
}

template <class Self>
void SteeringOf<Self>::Publish() {
    PublishSceneLocal(Self::instance, static_cast<Self&>(*this));
}
template class SteeringOf<ThorMovement>;
template class SteeringOf<CaptainMovement>;
template class SteeringOf<HulkMovement>;
template class SteeringOf<IronMovement>;

HeroMovement& AddSteering(SceneObject& hero, Hero which) {
    return kSteeringClasses[IndexOf(which)].addTo(hero);
}

}  // namespace sb
