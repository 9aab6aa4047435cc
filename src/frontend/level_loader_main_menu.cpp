/*
 * Checks a build index against the scene catalogue, then runs a sequence that shows the loading
 * screen and copies the load's progress to the slider. The screen and the slider are both
 * optional: the load goes on without them.
 */
#include "frontend/level_loader_main_menu.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/runtime.h"
#include "platform/single_instance.h"
#include "settings/scene_catalogue.h"

namespace sb {

namespace {

constexpr float kReadyProgress = 0.9f;

}  // namespace

void LevelLoaderMainMenu::OnCreated() {
    PublishSceneLocal(instance, *this);
}

float LevelLoaderMainMenu::SliderValue(float progress) {
    // A progress of 0.45 gives 0.5; anything from 0.9 up gives 1.
    return std::clamp(progress / kReadyProgress, 0.0f, 1.0f);
}

void LevelLoaderMainMenu::LoadLevel(int sceneIndex) {
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(kSceneCatalogue.size())) {
        Game().DebugLog().Warn("LoadLevel: no scene with build index " +
                               std::to_string(sceneIndex));
        return;
    }
    StartSequence("LoadLevelAsync", LoadLevelAsync(sceneIndex));
}

Sequence LevelLoaderMainMenu::LoadLevelAsync(int sceneIndex) {
    const std::shared_ptr<const SceneLoad> operation = Game().LoadSceneAsync(sceneIndex);
    // A scene the build lacks (the runtime logged it): no loading screen that would never go.
    if (!operation) co_return;
    if (SceneObject* screen = LoadingScreen.Get()) screen->SetActive(true);
    while (!operation->done) {
        if (SceneObject* bar = slider.Get(); bar && bar->slider)
            bar->slider->value = SliderValue(operation->progress);
        // Hands control back until the next frame; without it the loop would spin inside one frame
        // and the load could not advance.
        co_await NextFrame{};
    }
}

}  // namespace sb
