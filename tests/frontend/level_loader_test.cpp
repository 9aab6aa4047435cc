/*
 * Follows a scene load from the menu: the choice of a mode, the loading screen with its slider,
 * and the arena or a fresh menu that replaces the old one. SetUp opens the menu, and Tap spends
 * one frame on each click, so the loading screen is already up when the last Tap returns while the
 * slider still stands at 0. Further Steps then drive the load. Other tests cover refused loads,
 * input during a load, and two shortcuts that skip the loading screen.
 */
#include <string>
#include <vector>

#include "frontend/level_loader.h"
#include "frontend/menu_fixture.h"
#include "settings/mode_actions.h"

namespace sb {
namespace {

class Loading : public test::MenuFixture {
  protected:
    void SetUp() override { OpenMenu(); }
};

TEST(LevelLoaderMainMenu, TheSliderShowsProgressOverNineTenthsClamped) {
    const std::pair<float, float> cases[] = {
        {-0.2f, 0}, {0, 0}, {0.225f, 0.25f}, {0.45f, 0.5f}, {0.9f, 1}, {0.95f, 1}, {1.5f, 1},
    };
    for (const auto& [progress, shown] : cases)
        EXPECT_FLOAT_EQ(LevelLoaderMainMenu::SliderValue(progress), shown) << progress;
}

TEST_F(Loading, AModeShowsTheLoadingScreenAndFillsTheSliderFrameByFrame) {
    // Serials grow as objects are created, so an object of a later menu has a larger one than
    // this, whichever object it is.
    const std::uint64_t menu = Named("PlayerManager").Serial();
    Tap("PlayerChoice");
    Tap("ButtonOne");
    Tap("OnePlayer");
    EXPECT_TRUE(Shown("LoadingScreen")) << "at once, in the frame of the click";
    EXPECT_FLOAT_EQ(SliderValue(), 0);
    std::vector<float> shown;
    for (int frame = 0; frame < 2; ++frame) {
        Step();
        shown.push_back(SliderValue());
    }
    EXPECT_EQ(shown, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(runtime.ActiveSceneIndex(), 0);
    Step();  // shows three quarters, then the arena is ready and replaces the menu
    EXPECT_EQ(runtime.ActiveSceneName(), "SampleScene");
    EXPECT_FALSE(LevelLoaderMainMenu::instance) << "the loader went with the menu";

    runtime.LoadSceneNow(0);
    ASSERT_TRUE(LevelLoaderMainMenu::instance) << "the next menu's loader takes over";
    EXPECT_GT(LevelLoaderMainMenu::instance->Object().Serial(), menu);
}

TEST_F(Loading, AnIndexOutsideTheCatalogueOnlyWritesALogLine) {
    for (const int index : {-1, 4, 99}) {
        // Clearing the log in each round lets the comparison below demand exactly one line per
        // index.
        logLines.clear();
        LevelLoaderMainMenu::instance->LoadLevel(index);
        // Six frames are more than the three a valid load needs after its click, so a load that
        // started anyway would show here.
        Step(6);
        EXPECT_EQ(logLines, (std::vector<std::string>{"LoadLevel: no scene with build index " +
                                                      std::to_string(index)}));
        EXPECT_FALSE(Shown("LoadingScreen")) << index;
        EXPECT_EQ(runtime.ActiveSceneIndex(), 0) << index;
    }
}

TEST_F(Loading, LoginReloadsTheMenuBehindTheLoadingScreenSilentlyAndKeepsTheKeys) {
    runtime.Prefs().SetInt("HowManyPlayer", 3);
    const std::uint64_t before = Named("PlayerManager").Serial();
    Tap("OnlineButton");
    // Counted after the first tap, so that a sound made by that button is not charged to the
    // login.
    const int clicks = ClickPlays();
    Tap("LoginButton");
    EXPECT_EQ(ClickPlays(), clicks) << "no click sound";
    EXPECT_TRUE(Shown("LoadingScreen"));
    // The old menu already has index 0, so this can return after a single frame; the three frames
    // that follow give the reload time to finish.
    StepUntilScene(0);
    Step(3);
    EXPECT_GT(Named("PlayerManager").Serial(), before) << "a fresh menu";
    EXPECT_FALSE(Shown("LoadingScreen"));
    EXPECT_FALSE(Shown("NoticePanel"));
    EXPECT_EQ(runtime.Prefs().All(), (std::map<std::string, std::int32_t>{{"HowManyPlayer", 3}}));
}

TEST_F(Loading, WhileALoadRunsTheScreenTakesEveryTouchAndKey) {
    Tap("PlayerChoice");
    Tap("ButtonTwo");
    Tap("TwoPlayerHardCore");
    ASSERT_TRUE(Shown("LoadingScreen"));
    // A second choice, the mute button, the back key and the menu keys all end on the screen.
    runtime.Ui().QueueClick(*ShownButton("TwoPlayerCapture"));
    runtime.Ui().QueueClick(Named("MutePressed"));
    runtime.Controls().QueueClick({1900, 20});
    runtime.Controls().PressBack();
    runtime.Controls().PressMenuKey(MenuKey::Confirm);
    Step();
    EXPECT_FALSE(runtime.App().QuitRequested()) << "the back key did not quit";
    EXPECT_FALSE(Mute().Muted());
    // The three taps before the loading screen made these clicks; the input queued behind it added
    // none.
    EXPECT_EQ(ClickPlays(), 3);
    StepUntilScene(1);
    // These are the keys of the hardcore choice alone, so the capture choice queued later stored
    // nothing over them.
    EXPECT_EQ(runtime.Prefs().All(),
              (std::map<std::string, std::int32_t>{{"HardCore", 1}, {"HowManyPlayer", 2}}));
}

TEST_F(Loading, WithoutALoaderAModeStoresItsKeysAndSaysWhyNothingOpens) {
    LevelLoaderMainMenu::instance->Object().Destroy();
    // This frame runs before the log is cleared, so a line written while the loader goes away does
    // not count.
    Step();
    logLines.clear();
    Menu().ChooseMode(*FindModeAction("TwoPlayer"));
    Step(6);
    EXPECT_EQ(logLines,
              (std::vector<std::string>{"no loader in this scene; scene 1 is not opened"}));
    EXPECT_EQ(runtime.ActiveSceneIndex(), 0);
}

TEST_F(Loading, LevelLoaderAndTempOpenTheBattleArenaDirectly) {
    for (const bool temp : {false, true}) {
        const char* which = temp ? "Temp" : "LevelLoader";
        // The first round ends in the arena, so the menu is opened again for the second, with its
        // click count back at 0.
        runtime.LoadSceneNow(0);
        SceneObject& holder = runtime.CreateObject("Shortcut");
        if (temp)
            holder.Add<Temp>().MainMenu();
        else
            holder.Add<LevelLoader>().MainMenuClicked();
        EXPECT_FALSE(Shown("LoadingScreen")) << which << ": no loading screen";
        EXPECT_EQ(ClickPlays(), 0) << which << ": no sound";
        Step();
        EXPECT_EQ(runtime.ActiveSceneName(), "SampleScene") << which;
    }
}

}  // namespace
}  // namespace sb
