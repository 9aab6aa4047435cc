#include <algorithm>

#include "arena/button_cross_script.h"
#include "arena/thanos_movement.h"
#include "arena/thanos_script_smart.h"
#include "platform/handle_edits.h"
#include "platform/runtime.h"
#include "settings/match_preferences.h"
#include "settings/preference_keys.h"

namespace sb {

namespace {

// The hero-draw tables: each row is equally likely.
constexpr std::array<std::array<Hero, 1>, 4> kOneHero{{
    {Hero::Thor},
    {Hero::Hulk},
    {Hero::Iron},
    {Hero::Captain},
}};
// The pairs are fixed: Thor always plays with Iron, Hulk with Captain.
constexpr std::array<std::array<Hero, 2>, 2> kTwoHeroes{{
    {Hero::Thor, Hero::Iron},
    {Hero::Hulk, Hero::Captain},
}};
constexpr std::array<std::array<Hero, 3>, 4> kThreeHeroes{{
    {Hero::Thor, Hero::Captain, Hero::Iron},
    {Hero::Thor, Hero::Hulk, Hero::Iron},
    {Hero::Hulk, Hero::Captain, Hero::Iron},
    {Hero::Thor, Hero::Hulk, Hero::Captain},
}};

}  // namespace

void ButtonCrossScript::OnCreated() {
    // A match starts clean: points and pending deaths of a match left with the back key would
    // otherwise count in this one.
    for (const Hero hero : kHeroes) {
        PointOf(hero) = 0;
        DiedOf(hero) = false;
    }
    // The enemies' flags too: a volley left due, or a hit still pending, would otherwise act
    // on this match's first frame.
    ThanosMovement::ResetClassWide();
    ThanosScriptSmart::ResetClassWide();

    Show(HomeButton, true);
    // Every test reads its key afresh and all of them are made: leftover keys of another mode
    // add their own draws.
    const MatchPreferences prefs(Game().Prefs());
    if (prefs.Read(keys::kHowManyPlayer) == 1) {
        DrawOne(false);
        BringInEnemy();
    }
    if (prefs.Read(keys::kHowManyPlayer) == 2) DrawTwo();
    if (prefs.Read(keys::kHowManyPlayer) == 3) DrawThree();
    if (prefs.Read(keys::kHowManyPlayer) == 4) SeatAll();
    if (prefs.Read(keys::kThanos) == 21) {
        DrawTwo();
        BringInEnemy();
    }
    if (prefs.Read(keys::kThanos) == 31) {
        DrawThree();
        BringInEnemy();
    }
    if (prefs.Read(keys::kThanos) == 41) {
        SeatAll();
        BringInEnemy();
    }
    // The smart-enemy modes seat heroes as the plain-enemy ones do.
    if (prefs.Read(keys::kSmartThanos) == 21) {
        DrawTwo();
        BringInSmartEnemy();
    }
    if (prefs.Read(keys::kSmartThanos) == 31) {
        DrawThree();
        BringInSmartEnemy();
    }
    if (prefs.Read(keys::kSmartThanos) == 41) {
        SeatAll();
        BringInSmartEnemy();
    }
    if (prefs.Read(keys::kObsLao) == 1) {
        DrawOne(true);
        BringInEnemy();
        ShowObstacles(true);
    }
    if (prefs.Read(keys::kObsLao) == 2) {
        DrawTwo();
        ShowObstacles(true);
    }
    if (prefs.Read(keys::kObsLao) == 3) {
        DrawThree();
        ShowObstacles(true);
    }
    if (prefs.Read(keys::kObsLao) == 4) {
        SeatAll();
        ShowObstacles(true);
    }
    if (prefs.Read(keys::kObsLao) == 0) ShowObstacles(false);

    // A lit button is a seat in play: a player whose hero sits out has no button to look for,
    // and no row on the result panel.
    for (const Hero hero : kHeroes) {
        HeroSeat seat = SeatOf(hero);
        Show(seat.button, seat.open);
        Show(seat.row, seat.open);
    }
}

void ButtonCrossScript::TakeSeats(std::span<const Hero> chosen, bool showChosen) {
    for (const Hero hero : kHeroes) {
        HeroSeat seat = SeatOf(hero);
        const bool isChosen = std::find(chosen.begin(), chosen.end(), hero) != chosen.end();
        if (isChosen) {
            seat.open = true;
            if (showChosen) Show(seat.object, true);
        } else {
            Show(seat.object, false);
        }
    }
}

void ButtonCrossScript::DrawOne(bool showChosen) {
    const int value = Game().Rng().Range(1, static_cast<int>(kOneHero.size()) + 1);
    TakeSeats(kOneHero[value - 1], showChosen);
}

void ButtonCrossScript::DrawTwo() {
    const int value = Game().Rng().Range(1, static_cast<int>(kTwoHeroes.size()) + 1);
    TakeSeats(kTwoHeroes[value - 1], false);
}

void ButtonCrossScript::DrawThree() {
    const int value = Game().Rng().Range(1, static_cast<int>(kThreeHeroes.size()) + 1);
    TakeSeats(kThreeHeroes[value - 1], false);
}

void ButtonCrossScript::SeatAll() {
    TakeSeats(kHeroes, false);
}

void ButtonCrossScript::BringInEnemy() {
    Show(Thanos, true);
    Show(ThanosPointText, true);
    Show(ThanosPointText2, true);
    enemyInPlay_ = true;
}

void ButtonCrossScript::BringInSmartEnemy() {
    Show(SmartThanos, true);
    if (SceneObject* enemy = SmartThanos.Get()) {
        if (const ThanosScriptSmart* smart = enemy->Get<ThanosScriptSmart>()) {
            Show(smart->ThanosPointText, true);
            Show(smart->ThanosPointText2, true);
        }
    }
    enemyInPlay_ = true;
}

void ButtonCrossScript::ShowObstacles(bool shown) {
    Show(Brick, shown);
    Show(BGnew, shown);
}

void ButtonCrossScript::OnBeforeFirstFrame() {
    for (const Hero hero : kHeroes) {
        HeroSeat seat = SeatOf(hero);
        seat.current = seat.capacity;
        seat.canFire = true;
    }
    CurrentTime = CaptureLevel ? kCaptureSeconds : kBattleSeconds;
}

}  // namespace sb
