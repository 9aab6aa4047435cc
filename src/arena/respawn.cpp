/*
 * Takes knocked-out heroes off the field and brings them back after a pause. DeadChecker hides the
 * hero and starts its sequence; Respawn moves it to a random spot while it is hidden, waits, then
 * shows it.
 */
#include "arena/button_cross_script.h"
#include "platform/handle_edits.h"
#include "platform/runtime.h"

namespace sb {

namespace {

constexpr std::array<Hero, 4> kRespawnCheckOrder{Hero::Captain, Hero::Hulk, Hero::Iron, Hero::Thor};

}  // namespace

void ButtonCrossScript::DeadChecker() {
    for (const Hero hero : kRespawnCheckOrder) {
        // One respawn per death: a flag still set while the hero is away starts nothing new.
        if (!DiedOf(hero) || respawning_[IndexOf(hero)]) continue;
        HeroSeat seat = SeatOf(hero);
        Show(seat.object, false);
        respawning_[IndexOf(hero)] = true;
        StartSequence(std::string(Info(hero).respawnSequence), (this->*seat.respawn)());
    }
}

Sequence ButtonCrossScript::Respawn(Hero hero) {
    if (SceneObject* object = SeatOf(hero).object.Get()) {
        const float x = Game().Rng().Range(-XBound, XBound);
        const float y = Game().Rng().Range(-YBound, YBound);
        object->SetPosition({x, y, 0});
    }
    co_await WaitSeconds{kRespawnSeconds};
    // Both flags are cleared with no wait between them. If respawning_ stayed set, the hero's next
    // death would never start a respawn.
    respawning_[IndexOf(hero)] = false;
    DiedOf(hero) = false;
    Show(SeatOf(hero).object, true);
}

}  // namespace sb
