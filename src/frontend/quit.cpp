/*
 * Polls the back key each frame and answers by the active scene's build index; scenes other than
 * the three arenas and the main menu ignore it.
 */
#include "frontend/quit.h"

#include "platform/runtime.h"
#include "platform/single_instance.h"
#include "settings/scene_catalogue.h"

namespace sb {

void Quit::OnCreated() {
    PublishPersistent(instance, *this);
}

void Quit::OnFrame() {
    Runtime& game = Game();
    // Read once before any load, so a press in an arena cannot also pass the main menu test below
    // and quit.
    const int index = game.ActiveSceneIndex();
    if (!game.Controls().BackPressed()) return;
    if (index == BuildIndex(SceneIndex::SampleScene) ||
        index == BuildIndex(SceneIndex::CaptureArea) || index == BuildIndex(SceneIndex::Galaxian))
        game.LoadScene(BuildIndex(SceneIndex::MainMenu));
    if (index == BuildIndex(SceneIndex::MainMenu)) game.App().Quit();
}

}  // namespace sb
