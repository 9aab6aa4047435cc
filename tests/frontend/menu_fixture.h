#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/level_loader_main_menu.h"
#include "frontend/mute_manager.h"
#include "frontend/player_manager.h"
#include "platform/runtime.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"
#include "sounds/menu_sound_manager.h"

namespace sb::test {

/// The game's real scenes in a fresh runtime (in-memory preferences) with the main menu open,
/// stepped at 60 frames per second; class-wide state is reset before and after each test.
class MenuFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    MenuFixture() {
        ResetClassState();
        runtime.DebugLog().AddSink([this](const std::string& line) { logLines.push_back(line); });
        runtime.App().SetUrlLauncher([this](const std::string& url) {
            openedUrls.push_back(url);
            return true;
        });
        RegisterScenes(runtime);
    }
    ~MenuFixture() override { ResetClassState(); }

    /// Opens the menu at once and runs its first frame.
    void OpenMenu() {
        runtime.LoadSceneNow(0);
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(kFrame);
    }
    /// Runs frames until the scene `index` is open, at most `limit`; the frames it took.
    int StepUntilScene(int index, int limit = 30) {
        for (int frames = 1; frames <= limit; ++frames) {
            Step();
            if (runtime.ActiveSceneIndex() == index) return frames;
        }
        ADD_FAILURE() << "scene " << index << " did not open; still in "
                      << runtime.ActiveSceneName();
        return -1;
    }

    SceneObject& Named(const std::string& name) {
        SceneObject* object = runtime.FindByName(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    bool Shown(const std::string& name) { return Named(name).ActiveInHierarchy(); }
    /// The shown button named `name` (several panels have a "MainMenu"), or null.
    SceneObject* ShownButton(const std::string& name) {
        for (SceneObject* object : runtime.ObjectsInHierarchyOrder())
            if (object->name == name && object->button && object->ActiveInHierarchy() &&
                !object->IsDestroyed())
                return object;
        return nullptr;
    }
    /// Clicks the shown button `name` as a touch on it would, in the next frame.
    void Tap(const std::string& name) {
        SceneObject* button = ShownButton(name);
        ASSERT_NE(button, nullptr) << "no shown button " << name;
        runtime.Ui().QueueClick(*button);
        Step();
    }

    PlayerManager& Menu() { return *Named("PlayerManager").Get<PlayerManager>(); }
    MuteManager& Mute() { return *Named("MutePressed").Get<MuteManager>(); }
    int ClickPlays() { return MenuSoundManager::instance->ButtonFX->sound->Plays(); }
    float SliderValue() { return Named("LoadingSlider").slider->value; }

    Runtime runtime;
    std::vector<std::string> logLines;
    std::vector<std::string> openedUrls;
};

}  // namespace sb::test
