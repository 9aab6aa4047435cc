/*
 * Resets and reports the arena state that lives in static members and so outlasts any one scene.
 * ResetArenaState writes those statics directly and needs no runtime. ReportArenaState fills a
 * JSON object from the same statics, then adds what has to be looked up: the controller found in
 * the hierarchy, the ledger behind its handle and the base counts. A missing controller or ledger
 * shortens or nulls its own entry and leaves the others as they are.
 */
#include "arena/arena_state.h"

#include "arena/barrier_script.h"
#include "arena/button_cross_script.h"
#include "arena/change_base_color.h"
#include "arena/hero_movement.h"
#include "arena/kill_ledger.h"
#include "arena/thanos_movement.h"
#include "arena/thanos_script_smart.h"
#include "platform/json_number.h"
#include "platform/runtime.h"

namespace sb {

namespace {

// Takes the first controller in hierarchy order; objects already marked destroyed are skipped, so
// one on its way out is not reported as live.
ButtonCrossScript* FindController(Runtime& runtime) {
    for (SceneObject* object : runtime.ObjectsInHierarchyOrder())
        if (!object->IsDestroyed())
            if (auto* controller = object->Get<ButtonCrossScript>()) return controller;
    return nullptr;
}

nlohmann::ordered_json ControllerState(Runtime& runtime) {
    nlohmann::ordered_json state;
    // Class-wide first: it is there whether or not an arena is loaded.
    state["ThorPoint"] = ButtonCrossScript::ThorPoint;
    state["CaptainPoint"] = ButtonCrossScript::CaptainPoint;
    state["HulkPoint"] = ButtonCrossScript::HulkPoint;
    state["IronPoint"] = ButtonCrossScript::IronPoint;
    state["ThorDied"] = ButtonCrossScript::ThorDied;
    state["CaptainDied"] = ButtonCrossScript::CaptainDied;
    state["HulkDied"] = ButtonCrossScript::HulkDied;
    state["IronDied"] = ButtonCrossScript::IronDied;
    ButtonCrossScript* controller = FindController(runtime);
    // With no controller the entry holds just the eight point and died keys; CurrentTime and the
    // rest are absent, not zero.
    if (!controller) return state;
    const ButtonCrossScript& c = *controller;
    state["CurrentTime"] = JsonNumber(c.CurrentTime);
    state["IsGameOver"] = c.IsGameOver;
    state["OpenThor"] = c.OpenThor;
    state["OpenCaptain"] = c.OpenCaptain;
    state["OpenHulk"] = c.OpenHulk;
    state["OpenIron"] = c.OpenIron;
    state["CurrentThorBullet"] = JsonNumber(c.CurrentThorBullet);
    state["CurrentCaptainBullet"] = JsonNumber(c.CurrentCaptainBullet);
    state["CurrentHulkBullet"] = JsonNumber(c.CurrentHulkBullet);
    state["CurrentIronBullet"] = JsonNumber(c.CurrentIronBullet);
    state["CanThorFire"] = c.CanThorFire;
    state["CanCaptainFire"] = c.CanCaptainFire;
    state["CanHulkFire"] = c.CanHulkFire;
    state["CanIronFire"] = c.CanIronFire;
    state["XBound"] = JsonNumber(c.XBound);
    state["YBound"] = JsonNumber(c.YBound);
    return state;
}

nlohmann::ordered_json LedgerState() {
    const KDManagerScript* ledger = KDManagerScript::instance.Get();
    // Becomes JSON null, so the ledger's key stays in the report even when there is no ledger.
    if (!ledger) return nullptr;
    nlohmann::ordered_json state;
    state["IronKill"] = JsonNumber(ledger->IronKill);
    state["IronDeath"] = JsonNumber(ledger->IronDeath);
    state["ThorKill"] = JsonNumber(ledger->ThorKill);
    state["ThorDeath"] = JsonNumber(ledger->ThorDeath);
    state["HulkKill"] = JsonNumber(ledger->HulkKill);
    state["HulkDeath"] = JsonNumber(ledger->HulkDeath);
    state["CaptainKill"] = JsonNumber(ledger->CaptainKill);
    state["CaptainDeath"] = JsonNumber(ledger->CaptainDeath);
    return state;
}

// Reads statics only, so it works with no enemy in the scene; an Enemy type must offer these three
// names as public static members.
template <class Enemy>
nlohmann::ordered_json EnemyState() {
    nlohmann::ordered_json state;
    state["ThanosPoint"] = JsonNumber(Enemy::ThanosPoint);
    state["ThanosDied"] = Enemy::ThanosDied;
    state["CanFire"] = Enemy::CanFire;
    return state;
}

}  // namespace

// Leaves a live controller's own fields, such as its clock and ammunition, untouched.
void ResetArenaState() {
    for (const Hero hero : kHeroes) {
        // PointOf and DiedOf return references into the named statics, so these assignments change
        // ThorPoint, ThorDied and their siblings themselves.
        ButtonCrossScript::PointOf(hero) = 0;
        ButtonCrossScript::DiedOf(hero) = false;
        HeroMovement::RotateRightOf(hero) = false;
    }
    HeroMovement::ResetInstances();
    KDManagerScript::instance.Reset();
    ThanosMovement::ResetClassWide();
    ThanosScriptSmart::ResetClassWide();
    BarrierScript::RotateRight = false;
}

void ReportArenaState(Runtime& runtime, nlohmann::ordered_json& state) {
    state["ButtonCrossScript"] = ControllerState(runtime);
    state["KDManagerScript"] = LedgerState();
    state["ThanosMovement"] = EnemyState<ThanosMovement>();
    state["ThanosScriptSmart"] = EnemyState<ThanosScriptSmart>();
    state["BarrierScript"] = {{"RotateRight", BarrierScript::RotateRight}};
    state["ThorMovement"] = {{"RotateRightThor", ThorMovement::RotateRightThor}};
    state["CaptainMovement"] = {{"RotateRightCaptain", CaptainMovement::RotateRightCaptain}};
    state["HulkMovement"] = {{"RotateRightHulk", HulkMovement::RotateRightHulk}};
    state["IronMovement"] = {{"RotateRightIron", IronMovement::RotateRightIron}};
    // The capture bases by colour: the counts the capture result compares.
    const std::array<std::int32_t, 4> bases = CountBases(runtime);
    // ordered_json stores its entries in a vector, so adding another key to state could leave this
    // reference dangling; keep this entry last.
    nlohmann::ordered_json& counts = state["ChangeBaseColor"];
    for (const HeroInfo& info : kRoster)
        counts[std::string(info.baseTag)] = bases[IndexOf(info.hero)];
}

}  // namespace sb
