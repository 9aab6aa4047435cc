/*
 * Leaves the result panel by one shared path: click, scene request, then the points of the
 * roster's heroes and the enemy back to zero.
 */
#include "frontend/game_manager.h"

#include "arena/button_cross_script.h"
#include "arena/thanos_movement.h"
#include "platform/runtime.h"
#include "settings/match_preferences.h"
#include "settings/scene_catalogue.h"
#include "sounds/sound_manager.h"

namespace sb {

void GameManager::ClickAndLoad(std::string_view sceneName) {
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->ButtonPlay();
    Game().LoadScene(std::string(sceneName));
    // The points belong to the classes, not to scene objects, so a scene change alone would carry
    // them into the next match.
    for (const HeroInfo& hero : kRoster) ButtonCrossScript::PointOf(hero.hero) = 0;
    ThanosMovement::ThanosPoint = 0;
}

void GameManager::MainMenu() {
    ClickAndLoad(SceneNameOf(SceneIndex::MainMenu));
    MatchPreferences(Game().Prefs()).ClearModeKeys();
}

void GameManager::Replay() {
    ClickAndLoad(SceneNameOf(SceneIndex::SampleScene));
}

void GameManager::ReplayCapture() {
    ClickAndLoad(SceneNameOf(SceneIndex::CaptureArea));
}

}  // namespace sb
