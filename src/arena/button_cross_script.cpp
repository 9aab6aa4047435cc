#include "arena/button_cross_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "arena/hero_movement.h"
#include "arena/kill_ledger.h"
#include "arena/thanos_movement.h"
#include "frontend/sound_manager.h"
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
constexpr std::array<Hero, 4> kAllHeroes{Hero::Thor, Hero::Captain, Hero::Hulk, Hero::Iron};

// Orders fixed by the rules.
constexpr std::array<Hero, 4> kRespawnCheckOrder{Hero::Captain, Hero::Hulk, Hero::Iron, Hero::Thor};
constexpr std::array<Hero, 4> kWinnerOrder{Hero::Thor, Hero::Hulk, Hero::Iron, Hero::Captain};
constexpr std::array<Hero, 4> kResultLabelOrder{Hero::Captain, Hero::Hulk, Hero::Thor, Hero::Iron};

// Spaces after the colour word in the result labels, in roster order; the two panels are laid
// out differently.
constexpr std::array<int, 4> kBattleLabelSpaces{10, 9, 13, 18};
constexpr std::array<int, 4> kCaptureLabelSpaces{22, 28, 25, 31};

// Format "0": a whole number, halves away from zero.
std::string FormatZero(float value) {
    return std::to_string(std::lround(value));
}

// Kill and death counts are floats holding whole values; they print without a decimal point.
std::string FormatCount(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void Show(const ObjectHandle& handle, bool shown) {
    if (SceneObject* object = handle.Get()) object->SetActive(shown);
}

void SetText(const ObjectHandle& handle, std::string text) {
    SceneObject* object = handle.Get();
    if (object && object->text) object->text->text = std::move(text);
}

// A missing ledger counts as an empty one.
float KillsOf(Hero hero) {
    KDManagerScript* ledger = KDManagerScript::instance.Get();
    return ledger ? ledger->KillOf(hero) : 0;
}
float DeathsOf(Hero hero) {
    KDManagerScript* ledger = KDManagerScript::instance.Get();
    return ledger ? ledger->DeathOf(hero) : 0;
}

std::string Label(Hero hero, const std::array<int, 4>& spaces) {
    return std::string(Info(hero).colourWord) + std::string(spaces[IndexOf(hero)], ' ') + ": ";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Per-hero names

std::int32_t& ButtonCrossScript::PointOf(Hero hero) {
    switch (hero) {
        case Hero::Thor:
            return ThorPoint;
        case Hero::Captain:
            return CaptainPoint;
        case Hero::Hulk:
            return HulkPoint;
        case Hero::Iron:
            break;
    }
    return IronPoint;
}

bool& ButtonCrossScript::DiedOf(Hero hero) {
    switch (hero) {
        case Hero::Thor:
            return ThorDied;
        case Hero::Captain:
            return CaptainDied;
        case Hero::Hulk:
            return HulkDied;
        case Hero::Iron:
            break;
    }
    return IronDied;
}

ButtonCrossScript::HeroSeat ButtonCrossScript::SeatOf(Hero hero) {
    switch (hero) {
        case Hero::Thor:
            return {Thor,
                    OpenThor,
                    ThorBullet,
                    CurrentThorBullet,
                    CanThorFire,
                    ThorLeftBulletText,
                    ThorPointText,
                    ThorText,
                    WinnerThor,
                    BulletThor,
                    &ButtonCrossScript::FireThor,
                    &ButtonCrossScript::ThorActivity};
        case Hero::Captain:
            return {Captain,
                    OpenCaptain,
                    CaptainBullet,
                    CurrentCaptainBullet,
                    CanCaptainFire,
                    CaptainLeftBulletText,
                    CaptainPointText,
                    CaptainText,
                    WinnerCaptain,
                    BulletCaptain,
                    &ButtonCrossScript::FireCaptain,
                    &ButtonCrossScript::CaptainActivity};
        case Hero::Hulk:
            return {Hulk,
                    OpenHulk,
                    HulkBullet,
                    CurrentHulkBullet,
                    CanHulkFire,
                    HulkLeftBulletText,
                    HulkPointText,
                    HulkText,
                    WinnerHulk,
                    BulletHulk,
                    &ButtonCrossScript::FireHulk,
                    &ButtonCrossScript::HulkActivity};
        case Hero::Iron:
            break;
    }
    return {Iron,
            OpenIron,
            IronBullet,
            CurrentIronBullet,
            CanIronFire,
            IronLeftBulletText,
            IronPointText,
            IronText,
            WinnerIron,
            BulletIron,
            &ButtonCrossScript::FireIron,
            &ButtonCrossScript::IronActivity};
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

// ---------------------------------------------------------------------------------------------
// Roster set-up and match start

void ButtonCrossScript::OnCreated() {
    // A match starts clean: points and pending deaths of a match left with the back key would
    // otherwise count in this one.
    for (const Hero hero : kAllHeroes) {
        PointOf(hero) = 0;
        DiedOf(hero) = false;
    }
    ThanosMovement::ThanosPoint = 0;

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
}

void ButtonCrossScript::TakeSeats(std::span<const Hero> chosen, bool showChosen) {
    for (const Hero hero : kAllHeroes) {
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
    TakeSeats(kAllHeroes, false);
}

void ButtonCrossScript::BringInEnemy() {
    Show(Thanos, true);
    Show(ThanosPointText, true);
    Show(ThanosPointText2, true);
    enemyInPlay_ = true;
}

void ButtonCrossScript::ShowObstacles(bool shown) {
    Show(Brick, shown);
    Show(BGnew, shown);
}

void ButtonCrossScript::OnBeforeFirstFrame() {
    for (const Hero hero : kAllHeroes) {
        HeroSeat seat = SeatOf(hero);
        seat.current = seat.capacity;
        seat.canFire = true;
    }
    CurrentTime = CaptureLevel ? kCaptureSeconds : kBattleSeconds;
}

// ---------------------------------------------------------------------------------------------
// The frame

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
    for (const HeroInfo& info : kRoster) {
        const HeroSeat seat = SeatOf(info.hero);
        if (CaptureLevel) {
            const auto bases = Game().FindAllWithTag(std::string(info.baseTag)).size();
            SetText(seat.pointLabel, std::to_string(bases));
        } else {
            SetText(seat.pointLabel, std::to_string(PointOf(info.hero)));
        }
    }
}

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
    respawning_[IndexOf(hero)] = false;
    DiedOf(hero) = false;
    Show(SeatOf(hero).object, true);
}

void ButtonCrossScript::Recharge(Hero hero) {
    // While the hero is away its meter stands still and keeps its permission.
    if (DiedOf(hero)) return;
    HeroSeat seat = SeatOf(hero);
    seat.current += Game().Time().deltaTime;
    if (seat.current > seat.capacity)
        seat.current = seat.capacity;
    else
        seat.canFire = seat.current > 1;
    SetText(seat.ammunitionLabel, FormatZero(seat.current));
}

void ButtonCrossScript::Fire(Hero hero) {
    if (DiedOf(hero)) return;
    HeroSeat seat = SeatOf(hero);
    SceneObject* shooter = seat.object.Get();
    if (!shooter) return;
    const Vec2 facing = shooter->Facing();
    SceneObject& projectile = Game().Instantiate(seat.bullet, shooter->Position(), 0);
    projectile.SetVelocity(facing * BulletSpeed);
}

void ButtonCrossScript::InputStep() {
    const Input& input = Game().Controls();
    const float step = Game().Time().deltaTime * MoveSpeed;
    for (const HeroInfo& info : kRoster) {
        HeroSeat seat = SeatOf(info.hero);
        const std::string button(info.button);
        const bool canAct = seat.open && !DiedOf(info.hero);
        SceneObject* object = seat.object.Get();
        if (input.Held(button) && canAct && object) {
            const Vec3 at = object->Position();
            const Vec2 facing = object->Facing();
            object->SetPosition({at.x + facing.x * step, at.y + facing.y * step, at.z});
            object->animation.SetBool(std::string(info.animationFlag), true);
            if (HeroMovement* steering = HeroMovement::InstanceOf(info.hero))
                steering->CanRotate = false;
        }
        if (input.Pressed(button) && canAct) {
            bool& rotateRight = HeroMovement::RotateRightOf(info.hero);
            rotateRight = !rotateRight;
        }
    }
    // Releases are handled in the reverse order, Iron first.
    for (auto it = kRoster.rbegin(); it != kRoster.rend(); ++it) {
        const HeroInfo& info = *it;
        if (!input.Released(std::string(info.button))) continue;
        HeroSeat seat = SeatOf(info.hero);
        if (SceneObject* object = seat.object.Get())
            object->animation.SetBool(std::string(info.animationFlag), false);
        // A hero that is away only leaves its walk pose and spins again: no sound, no shot
        // and no ammunition spent.
        if (seat.open && seat.canFire && !DiedOf(info.hero)) {
            if (SoundManager* sounds = SoundManager::instance.Get())
                SoundManager::PlaySlot(sounds->BlastOf(info.hero));
            (this->*seat.fire)();
            seat.current -= 1;
        }
        if (HeroMovement* steering = HeroMovement::InstanceOf(info.hero))
            steering->CanRotate = true;
    }
}

// ---------------------------------------------------------------------------------------------
// The end of the match

void ButtonCrossScript::EndMatch() {
    Show(OverPanel, true);
    Show(HomeButton, false);
    Show(Brick, false);
    for (const Hero hero : kAllHeroes) Show(SeatOf(hero).object, false);
    if (CaptureLevel)
        EndCapture();
    else
        EndBattle();
}

std::int32_t ButtonCrossScript::BestInPlay(const std::array<std::int32_t, 4>& scores) {
    // Only heroes in this match compete: points kept by a hero who sits out cannot win.
    bool any = false;
    std::int32_t best = 0;
    for (const Hero hero : kAllHeroes) {
        if (!SeatOf(hero).open) continue;
        const std::int32_t score = scores[IndexOf(hero)];
        if (!any || score > best) best = score;
        any = true;
    }
    return best;
}

void ButtonCrossScript::EndCapture() {
    IsGameOver = true;
    std::array<std::int32_t, 4> bases{};
    for (const HeroInfo& info : kRoster)
        bases[IndexOf(info.hero)] =
            static_cast<std::int32_t>(Game().FindAllWithTag(std::string(info.baseTag)).size());
    std::int32_t best = BestInPlay(bases);
    Game().DebugLog().Write(std::to_string(best));
    if (enemyInPlay_ && ThanosMovement::ThanosPoint >= static_cast<float>(best)) {
        Show(ThanosWinsText, true);
        best = static_cast<std::int32_t>(ThanosMovement::ThanosPoint);
    }
    for (const Hero hero : kWinnerOrder) {
        HeroSeat seat = SeatOf(hero);
        if (bases[IndexOf(hero)] != best || !seat.open) continue;
        Game().DebugLog().Write(std::string(Info(hero).name) + "Win");
        Show(seat.winner, true);
    }
    for (const Hero hero : kResultLabelOrder) {
        HeroSeat seat = SeatOf(hero);
        if (!seat.open) continue;
        SetText(seat.resultLabel, CaptureLabel(hero) + std::to_string(bases[IndexOf(hero)]));
    }
}

void ButtonCrossScript::EndBattle() {
    Show(Thanos, false);
    IsGameOver = true;
    const MatchPreferences prefs(Game().Prefs());
    if (prefs.Read(keys::kHardCore) == 1) {
        for (const Hero hero : kAllHeroes)
            PointOf(hero) = static_cast<std::int32_t>(KillsOf(hero) - DeathsOf(hero));
    }
    std::array<std::int32_t, 4> points{};
    for (const Hero hero : kAllHeroes) points[IndexOf(hero)] = PointOf(hero);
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
