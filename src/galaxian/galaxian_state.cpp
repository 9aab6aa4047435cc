/*
 * Builds the JSON report of the arena's live state and clears the one static reference behind it.
 * The score half reads the controller through `GalaxianManager::instance`, while the paddle half
 * searches the scene's objects, so the reset has only the former to clear. A half whose component
 * is absent becomes JSON null, so both keys appear either way.
 */
#include "galaxian/galaxian_state.h"

#include "galaxian/galaxian_manager.h"
#include "galaxian/pallet_controller.h"
#include "platform/json_number.h"
#include "platform/runtime.h"

namespace sb {

namespace {

nlohmann::ordered_json ManagerState() {
    const GalaxianManager* manager = GalaxianManager::instance.Get();
    if (!manager) return nullptr;
    nlohmann::ordered_json state;
    // `ordered_json` keeps insertion order, so moving these assignments changes the order of the
    // dump.
    state["ThorScore"] = JsonNumber(manager->ThorScore);
    state["HulkScore"] = JsonNumber(manager->HulkScore);
    state["IronScore"] = JsonNumber(manager->IronScore);
    state["CaptainScore"] = JsonNumber(manager->CaptainScore);
    state["IsGameOver"] = manager->IsGameOver;
    return state;
}

nlohmann::ordered_json PaddleState(Runtime& runtime) {
    // The paddle controller publishes no instance; the scene's first one is the one in use.
    for (SceneObject* object : runtime.ObjectsInHierarchyOrder()) {
        // Without this a controller on a destroyed object could be reported as the one in use.
        if (object->IsDestroyed()) continue;
        if (const auto* paddles = object->Get<PalletController>()) {
            nlohmann::ordered_json state;
            state["MoveUpHulk"] = paddles->MoveUpHulk;
            state["MoveUpCaptain"] = paddles->MoveUpCaptain;
            state["MoveUpThor"] = paddles->MoveUpThor;
            state["MoveUpIron"] = paddles->MoveUpIron;
            return state;
        }
    }
    return nullptr;
}

}  // namespace

void ResetGalaxianState() {
    GalaxianManager::instance.Reset();
}

void ReportGalaxianState(Runtime& runtime, nlohmann::ordered_json& state) {
    state["GalaxianManager"] = ManagerState();
    state["PalletController"] = PaddleState(runtime);
}

}  // namespace sb
