#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "arena/button_cross_script.h"
#include "arena/hero_movement.h"
#include "arena/kill_ledger.h"
#include "platform/runtime.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"
#include "settings/hero_roster.h"

namespace sb::test {

/// The game's real scenes in a fresh runtime (in-memory preferences), stepped at 60 frames per
/// second, with the class-wide state reset before and after each test.
class ArenaFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    explicit ArenaFixture(std::uint64_t seed = 1) : runtime(PreferenceStore(), seed) {
        ResetClassState();
        runtime.DebugLog().AddSink([this](const std::string& line) { logLines.push_back(line); });
        RegisterScenes(runtime);
    }
    ~ArenaFixture() override { ResetClassState(); }

    /// Stores `prefs`, opens an arena at once (the battle arena unless `buildIndex` says
    /// otherwise; 2 is the capture arena) and runs `frames` frames.
    void Open(const std::vector<std::pair<std::string, int>>& prefs, int frames = 1,
              int buildIndex = kBattle) {
        for (const auto& [key, value] : prefs) runtime.Prefs().SetInt(key, value);
        runtime.LoadSceneNow(buildIndex);
        Step(frames);
    }
    static constexpr int kBattle = 1;
    static constexpr int kCapture = 2;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(kFrame);
    }
    /// Runs frames until `seconds` of game time have passed.
    void Wait(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    void Hold(Hero hero) { runtime.Controls().SetHeld(std::string(Info(hero).button), true); }
    void Release(Hero hero) { runtime.Controls().SetHeld(std::string(Info(hero).button), false); }
    /// Down for one frame, up in the next.
    void Tap(Hero hero) {
        Hold(hero);
        Step();
        Release(hero);
        Step();
    }

    ButtonCrossScript& Arena() {
        SceneObject* object = runtime.FindByName("ButtonCrossScript");
        EXPECT_NE(object, nullptr);
        return *object->Get<ButtonCrossScript>();
    }
    SceneObject& Named(const std::string& name) {
        SceneObject* object = runtime.FindByName(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    SceneObject& HeroObject(Hero hero) { return Named(std::string(Info(hero).name)); }
    bool Shown(const std::string& name) { return Named(name).ActiveInHierarchy(); }
    std::string Text(const std::string& name) { return Named(name).text->text; }
    KDManagerScript& Ledger() { return *KDManagerScript::instance; }
    /// Live projectiles of `owner`, in creation order.
    std::vector<SceneObject*> Projectiles(Hero owner) {
        return runtime.FindAllWithTag(std::string(Info(owner).projectileTag));
    }
    /// The heroes whose Open flag is set, in roster order.
    std::vector<Hero> InPlay() {
        std::vector<Hero> open;
        for (const HeroInfo& info : kRoster)
            if (Arena().SeatOf(info.hero).open) open.push_back(info.hero);
        return open;
    }

    Runtime runtime;
    std::vector<std::string> logLines;
};

}  // namespace sb::test
