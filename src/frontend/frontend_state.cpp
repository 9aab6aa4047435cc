/*
 * Resets the front end's class-wide instances and builds a JSON picture of its live state. Each
 * helper gives null when its object is missing, otherwise an object with one field, and the report
 * files these under fixed keys.
 */
#include "frontend/frontend_state.h"

#include "frontend/bg_store.h"
#include "frontend/bg_store_for_button.h"
#include "frontend/level_loader_main_menu.h"
#include "frontend/mute_manager.h"
#include "frontend/prefs_holder.h"
#include "frontend/quit.h"
#include "platform/json_number.h"
#include "platform/runtime.h"

namespace sb {

namespace {

const MuteManager* FindMuteManager(Runtime& runtime) {
    // The first live switch in hierarchy order wins; objects already destroyed are passed over.
    for (SceneObject* object : runtime.ObjectsInHierarchyOrder())
        if (!object->IsDestroyed())
            if (const auto* mute = object->Get<MuteManager>()) return mute;
    return nullptr;
}

nlohmann::ordered_json MuteState(Runtime& runtime) {
    const MuteManager* mute = FindMuteManager(runtime);
    if (!mute) return nullptr;
    // The outer braces hold one key and value pair, which the JSON library reads as an object, not
    // an array.
    return {{"IsMuted", mute->Muted()}};
}

nlohmann::ordered_json LoaderState() {
    const LevelLoaderMainMenu* loader = LevelLoaderMainMenu::instance.Get();
    if (!loader) return nullptr;
    const SceneObject* bar = loader->slider.Get();
    // Null on two levels: no loader makes the whole entry null, while a loader without a slider
    // gives an object whose slider is null.
    if (!bar || !bar->slider) return {{"slider", nullptr}};
    return {{"slider", JsonNumber(bar->slider->value)}};
}

nlohmann::ordered_json HolderState() {
    const BGStoreForButton* holder = BGStoreForButton::instance.Get();
    if (!holder) return nullptr;
    if (holder->SelectedSprite.empty()) return {{"SelectedSprite", nullptr}};
    return {{"SelectedSprite", holder->SelectedSprite}};
}

}  // namespace

void ResetFrontendState() {
    Quit::instance.Reset();
    LevelLoaderMainMenu::instance.Reset();
    BGStore::instance.Reset();
    BGStoreForButton::instance.Reset();
}

void ReportFrontendState(Runtime& runtime, nlohmann::ordered_json& state) {
    state["MuteManager"] = MuteState(runtime);
    state["LevelLoaderMainMenu"] = LoaderState();
    // Read from the stored preferences, so this entry needs no live object and is never null.
    state["PrefsHolder"] = {{"DarkMode", PrefsHolder::IsDarkMode(runtime.Prefs())}};
    state["BGStoreForButton"] = HolderState();
}

}  // namespace sb
