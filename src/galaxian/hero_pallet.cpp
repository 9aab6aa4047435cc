#include "galaxian/hero_pallet.h"

#include <array>

#include "galaxian/height_band.h"
#include "platform/runtime.h"

namespace sb {

namespace {

/// What differs between the four paddle classes, in roster order.
struct PalletClass {
    /// Captain's paddle is held in its band at every physics step, the others every frame.
    bool bandEveryFrame;
    HeroPallet& (*addTo)(SceneObject& paddle);
};

template <class T>
constexpr PalletClass ClassOf(bool bandEveryFrame) {
    return {bandEveryFrame, [](SceneObject& paddle) -> HeroPallet& { return paddle.Add<T>(); }};
}

const std::array<PalletClass, 4> kPalletClasses{{
    ClassOf<ThorPallet>(true),
    ClassOf<CaptainPallet>(false),
    ClassOf<HulkPallet>(true),
    ClassOf<IronPallet>(true),
}};

}  // namespace

void HeroPallet::OnCreated() {
    MyBody = Object().Handle();
}

void HeroPallet::OnBeforeFirstFrame() {
    MoveUp = Game().Rng().Range(0, 2) == 1;
}

void HeroPallet::OnFrame() {
    if (kPalletClasses[IndexOf(hero_)].bandEveryFrame) ApplyHeightBand(Object());
}

void HeroPallet::OnFixedStep() {
    if (!kPalletClasses[IndexOf(hero_)].bandEveryFrame) ApplyHeightBand(Object());
    if (SceneObject* body = MyBody.Get()) body->SetVelocity({0, MoveUp ? MoveSpeed : -MoveSpeed});
}

HeroPallet& AddPallet(SceneObject& paddle, Hero which) {
    return kPalletClasses[IndexOf(which)].addTo(paddle);
}

}  // namespace sb
