/*
 * The handlers of both classes go through one helper that requests the battle arena by build
 * index.
 */
#include "frontend/level_loader.h"

#include "platform/runtime.h"
#include "settings/scene_catalogue.h"

namespace sb {

namespace {

void OpenBattleArena(Runtime& game) {
    game.LoadScene(BuildIndex(SceneIndex::SampleScene));
}

}  // namespace

void LevelLoader::MainMenuClicked() {
    OpenBattleArena(Game());
}

void Temp::MainMenu() {
    OpenBattleArena(Game());
}

}  // namespace sb
