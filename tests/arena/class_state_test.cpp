#include <gtest/gtest.h>

#include "arena/barrier_script.h"
#include "arena/button_cross_script.h"
#include "arena/thanos_script_smart.h"
#include "platform/runtime.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"

namespace sb {
namespace {

constexpr float kFrame = 1.0f / 60;

// The class-wide state of every folder, as a runtime that has played nothing reports it.
nlohmann::ordered_json ReportedByAFreshRuntime() {
    Runtime fresh;
    return DumpGameState(fresh);
}

TEST(ClassState, AResetAfterPlayedMatchesLeavesWhatAFreshRuntimeReports) {
    ResetClassState();
    const nlohmann::ordered_json start = ReportedByAFreshRuntime();
    {
        Runtime game(PreferenceStore(), 11);
        RegisterScenes(game);
        // An obstacle match whose barriers turned the way that differs from the start...
        game.Prefs().SetInt("ObsLao", 1);
        for (int load = 0; load < 32 && !BarrierScript::RotateRight; ++load) {
            game.LoadSceneNow(1);
            game.Frame(kFrame);
        }
        ASSERT_TRUE(BarrierScript::RotateRight);
        for (int frame = 0; frame < 60 * 5; ++frame) game.Frame(kFrame);
        // ... then a smart-enemy match, left with the back key in the frame a shot hits him and
        // one of his stones knocks out a hero.
        game.Prefs() = PreferenceStore();
        game.Prefs().SetInt("SmartThanos", 41);
        game.LoadSceneNow(1);
        for (int frame = 0; frame < 60 * 5; ++frame) game.Frame(kFrame);
        SceneObject& smart = *game.FindByName("SmartThanos");
        const ButtonCrossScript& arena =
            *game.FindByName("ButtonCrossScript")->Get<ButtonCrossScript>();
        game.Instantiate(arena.BulletThor, smart.Position(), 0);
        game.Instantiate(smart.Get<ThanosScriptSmart>()->FirePrefabs[0],
                         game.FindByName("Hulk")->Position(), 0);
        game.Controls().PressBack();
        game.Frame(kFrame);
        ASSERT_EQ(game.ActiveSceneIndex(), 0);
    }
    const nlohmann::ordered_json played = ReportedByAFreshRuntime();
    for (const char* group :
         {"ButtonCrossScript", "ThanosMovement", "ThanosScriptSmart", "BarrierScript"})
        EXPECT_NE(played[group], start[group]) << group << " was left changed by the matches";

    ResetClassState();
    EXPECT_EQ(ReportedByAFreshRuntime(), start);
}

}  // namespace
}  // namespace sb
