#include "arena/button_cross_script.h"

#include "arena/change_base_color.h"
#include "arena/kill_ledger.h"
#include "platform/handle_edits.h"
#include "platform/runtime.h"
#include "settings/number_format.h"

// The controller's work is split by concern: roster_setup.cpp (creation and match start),
// hero_input.cpp (recharge, walking, reversing, firing), respawn.cpp and match_result.cpp.
// This file holds the per-hero names and the frame order that ties them together.

namespace sb {

namespace {

// Spaces after the colour word in the result labels, in roster order; the two panels are laid
// out differently.
constexpr std::array<int, 4> kBattleLabelSpaces{10, 9, 13, 18};
constexpr std::array<int, 4> kCaptureLabelSpaces{22, 28, 25, 31};

std::string Label(Hero hero, const std::array<int, 4>& spaces) {
    return std::string(Info(hero).colourWord) + std::string(spaces[IndexOf(hero)], ' ') + ": ";
}

}  // namespace

std::int32_t& ButtonCrossScript::PointOf(Hero hero) {
    return *kHeroMembers[IndexOf(hero)].point;
}

bool& ButtonCrossScript::DiedOf(Hero hero) {
    return *kHeroMembers[IndexOf(hero)].died;
}

ButtonCrossScript::HeroSeat ButtonCrossScript::SeatOf(Hero hero) {
    const HeroMembers& m = kHeroMembers[IndexOf(hero)];
    return {this->*m.object,
            this->*m.open,
            this->*m.capacity,
            this->*m.current,
            this->*m.canFire,
            this->*m.ammunitionLabel,
            this->*m.pointLabel,
            this->*m.resultLabel,
            this->*m.winner,
            this->*m.button,
            this->*m.row,
            this->*m.bullet,
            m.fire,
            m.respawn};
}

std::string ButtonCrossScript::BattleLabel(Hero hero) {
    return Label(hero, kBattleLabelSpaces);
}

std::string ButtonCrossScript::CaptureLabel(Hero hero) {
    return Label(hero, kCaptureLabelSpaces);
}

void ButtonCrossScript::Thorify() {
    Recharge(Hero::Thor);
}
void ButtonCrossScript::Hulkify() {
    Recharge(Hero::Hulk);
}
void ButtonCrossScript::Ironify() {
    Recharge(Hero::Iron);
}
void ButtonCrossScript::Captainify() {
    Recharge(Hero::Captain);
}
void ButtonCrossScript::FireThor() {
    Fire(Hero::Thor);
}
void ButtonCrossScript::FireCaptain() {
    Fire(Hero::Captain);
}
void ButtonCrossScript::FireHulk() {
    Fire(Hero::Hulk);
}
void ButtonCrossScript::FireIron() {
    Fire(Hero::Iron);
}
Sequence ButtonCrossScript::ThorActivity() {
    return Respawn(Hero::Thor);
}
Sequence ButtonCrossScript::CaptainActivity() {
    return Respawn(Hero::Captain);
}
Sequence ButtonCrossScript::HulkActivity() {
    return Respawn(Hero::Hulk);
}
Sequence ButtonCrossScript::IronActivity() {
    return Respawn(Hero::Iron);
}

void ButtonCrossScript::OnFrame() {
    if (IsGameOver) return;

    // Recomputed every frame: the screen may change shape during a match.
    XBound = Game().VisibleHalfWidth() - kRespawnInset;
    YBound = Game().MainCamera().orthographicHalfHeight - kRespawnInset;

    CurrentTime -= Game().Time().deltaTime;
    SetText(CountDownText, "Time\n" + FormatZero(CurrentTime));
    // The end sets IsGameOver, so it happens once; the rest of this frame still runs.
    if (CurrentTime <= kEndSeconds) EndMatch();

    RefreshPointLabels();
    DeadChecker();
    Thorify();
    Hulkify();
    Ironify();
    Captainify();
    InputStep();
}

void ButtonCrossScript::RefreshPointLabels() {
    // Counted afresh every frame: a base changes hands on every touch.
    const std::array<std::int32_t, 4> bases =
        CaptureLevel ? CountBases(Game()) : std::array<std::int32_t, 4>{};
    for (const Hero hero : kHeroes) {
        const HeroSeat seat = SeatOf(hero);
        const std::int32_t shown = CaptureLevel ? bases[IndexOf(hero)] : PointOf(hero);
        SetText(seat.pointLabel, std::to_string(shown));
    }
}

}  // namespace sb
