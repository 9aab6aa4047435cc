/*
 * Closes a match and announces who won. EndMatch swaps the arena for the result panel, then
 * EndCapture ranks the heroes by bases held or EndBattle by points. Both take the best score among
 * seated heroes, let the enemy equal or raise it, show and tally each seated hero who still
 * matches it, and finally fill in the result labels.
 */
#include "arena/button_cross_script.h"
#include "arena/change_base_color.h"
#include "arena/kill_ledger.h"
#include "arena/thanos_movement.h"
#include "platform/handle_edits.h"
#include "platform/runtime.h"
#include "settings/match_preferences.h"
#include "settings/number_format.h"
#include "settings/preference_keys.h"
#include "settings/win_tally.h"

namespace sb {

namespace {

// Tied heroes all win, so this order decides only the sequence of log lines and tallies, not who
// wins.
constexpr std::array<Hero, 4> kWinnerOrder{Hero::Thor, Hero::Hulk, Hero::Iron, Hero::Captain};
constexpr std::array<Hero, 4> kResultLabelOrder{Hero::Captain, Hero::Hulk, Hero::Thor, Hero::Iron};

// A missing ledger counts as an empty one.
float KillsOf(Hero hero) {
    KDManagerScript* ledger = KDManagerScript::instance.Get();
    return ledger ? ledger->KillOf(hero) : 0;
}
float DeathsOf(Hero hero) {
    KDManagerScript* ledger = KDManagerScript::instance.Get();
    return ledger ? ledger->DeathOf(hero) : 0;
}

}  // namespace

void ButtonCrossScript::EndMatch() {
    Show(OverPanel, true);
    Show(HomeButton, false);
    Show(Brick, false);
    for (const Hero hero : kHeroes) Show(SeatOf(hero).object, false);
    if (CaptureLevel)
        EndCapture();
    else
        EndBattle();
}

// The first seated hero sets the best score whatever its sign, because hard-core scores can be
// negative: -3 and -1 give -1, where starting from 0 would leave no winner. With no seat open the
// result is 0.
std::int32_t ButtonCrossScript::BestInPlay(const std::array<std::int32_t, 4>& scores) {
    // Only heroes in this match compete: points kept by a hero who sits out cannot win.
    bool any = false;
    std::int32_t best = 0;
    for (const Hero hero : kHeroes) {
        if (!SeatOf(hero).open) continue;
        const std::int32_t score = scores[IndexOf(hero)];
        if (!any || score > best) best = score;
        any = true;
    }
    return best;
}

void ButtonCrossScript::EndCapture() {
    IsGameOver = true;
    const std::array<std::int32_t, 4> bases = CountBases(Game());
    std::int32_t best = BestInPlay(bases);
    Game().DebugLog().Write(std::to_string(best));
    // The enemy wins ties but does not take them from the heroes. With a best of 3, an enemy on 3
    // shares the win with each hero on 3; an enemy on 5 raises the mark to 5, which no seated hero
    // can match.
    if (enemyInPlay_ && ThanosMovement::ThanosPoint >= static_cast<float>(best)) {
        Show(ThanosWinsText, true);
        best = static_cast<std::int32_t>(ThanosMovement::ThanosPoint);
    }
    for (const Hero hero : kWinnerOrder) {
        HeroSeat seat = SeatOf(hero);
        // The seat is tested as well as the score, since a hero who sits out may hold the same
        // number.
        if (bases[IndexOf(hero)] != best || !seat.open) continue;
        Game().DebugLog().Write(std::string(Info(hero).name) + "Win");
        Show(seat.winner, true);
        WinTally::Count(hero);
    }
    for (const Hero hero : kResultLabelOrder) {
        HeroSeat seat = SeatOf(hero);
        if (!seat.open) continue;
        SetText(seat.resultLabel, CaptureLabel(hero) + std::to_string(bases[IndexOf(hero)]));
    }
}

void ButtonCrossScript::EndBattle() {
    Show(Thanos, false);
    Show(SmartThanos, false);
    IsGameOver = true;
    const MatchPreferences prefs(Game().Prefs());
    // Hard-core mode replaces the points before they are ranked, so the winner and the label use
    // the same figure: 5 kills and 7 deaths score -2.
    if (prefs.Read(keys::kHardCore) == 1) {
        for (const Hero hero : kHeroes)
            PointOf(hero) = static_cast<std::int32_t>(KillsOf(hero) - DeathsOf(hero));
    }
    std::array<std::int32_t, 4> points{};
    for (const Hero hero : kHeroes) points[IndexOf(hero)] = PointOf(hero);
    std::int32_t best = BestInPlay(points);
    Game().DebugLog().Write(std::to_string(best));
    if (enemyInPlay_ && ThanosMovement::ThanosPoint >= static_cast<float>(best)) {
        Show(ThanosWinsText, true);
        Game().DebugLog().Write("ThanosWins");
        best = static_cast<std::int32_t>(ThanosMovement::ThanosPoint);
    }
    for (const Hero hero : kWinnerOrder) {
        HeroSeat seat = SeatOf(hero);
        if (PointOf(hero) != best || !seat.open) continue;
        Game().DebugLog().Write(std::string(Info(hero).name) + "Win");
        Show(seat.winner, true);
        WinTally::Count(hero);
    }
    for (const Hero hero : kResultLabelOrder) {
        HeroSeat seat = SeatOf(hero);
        if (!seat.open) continue;
        const float kills = KillsOf(hero);
        const float deaths = DeathsOf(hero);
        const std::string head =
            BattleLabel(hero) + FormatCount(kills) + " / " + FormatCount(deaths) + " > ";
        // Read afresh for each hero; any other value leaves the label as authored.
        if (prefs.Read(keys::kHardCore) == 0)
            SetText(seat.resultLabel, head + std::to_string(PointOf(hero)));
        if (prefs.Read(keys::kHardCore) == 1)
            SetText(seat.resultLabel, head + FormatCount(kills - deaths));
    }
}

}  // namespace sb
