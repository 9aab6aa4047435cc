/*
 * Checks that back returns from an arena to the menu and, in the menu, asks the program to quit. A
 * single Quit object, reached through a class-wide pointer, survives scene loads and does this
 * everywhere, so class state is reset around each test.
 */
#include <gtest/gtest.h>

#include "frontend/quit.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

class BackKey : public test::SceneFixture {
  protected:
    void SetUp() override {
        ResetClassState();
        RegisterScenes(runtime);
        runtime.LoadSceneNow(0);
    }
    void TearDown() override { ResetClassState(); }
    void Back() {
        runtime.Controls().PressBack();
        Step();
    }
    int Quits() const {
        int count = 0;
        // Objects already marked destroyed may still be listed, so they are left out of the count.
        for (const SceneObject* object : runtime.ObjectsInHierarchyOrder())
            count += object->Get<Quit>() != nullptr && !object->IsDestroyed();
        return count;
    }
};

TEST_F(BackKey, ReturnsFromEveryArenaKeepingTheModeAndQuitsFromTheMenu) {
    Quit* first = Quit::instance.Get();
    ASSERT_NE(first, nullptr);
    runtime.Prefs().SetInt("HowManyPlayer", 2);
    for (const int arena : {1, 2, 3}) {
        runtime.LoadSceneNow(arena);
        Step();
        EXPECT_EQ(Quits(), 1) << arena << ": a copy the scene brings destroys itself";
        Back();
        EXPECT_EQ(runtime.ActiveSceneIndex(), 0) << arena;
        EXPECT_EQ(runtime.Prefs().GetInt("HowManyPlayer"), 2) << "no keys are deleted on the way";
        EXPECT_FALSE(runtime.App().QuitRequested());
        Step();
        EXPECT_EQ(Quit::instance.Get(), first) << "the first one keeps working";
        EXPECT_EQ(Quits(), 1);
    }
    // The loop ended in the menu, so this press quits where the earlier ones went back.
    Back();
    EXPECT_TRUE(runtime.App().QuitRequested());
}

TEST_F(BackKey, WorksWhenTheArenaIsTheFirstSceneOpened) {
    // SetUp has already opened a menu in another runtime; without this reset its Quit would still
    // be the class-wide instance.
    ResetClassState();
    Runtime fresh;
    RegisterScenes(fresh);
    fresh.LoadSceneNow(1);
    fresh.Frame(kFrame);
    fresh.Controls().PressBack();
    fresh.Frame(kFrame);
    EXPECT_EQ(fresh.ActiveSceneIndex(), 0);
}

}  // namespace
}  // namespace sb
