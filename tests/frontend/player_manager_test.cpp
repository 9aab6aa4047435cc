/*
 * Drives the main menu three ways and checks what each leaves behind: handlers called directly,
 * buttons tapped by name, and keys pressed one frame at a time. The handler test looks at panel
 * flags and click sounds, the mode tests at the stored preferences and the scene that loads. They
 * meet in the preferences, because a mode button passes its choice to the arena through stored
 * keys alone. Each test starts with the menu already open, and those that walk several cases
 * rebuild their starting state for each one.
 */
#include <map>
#include <string>
#include <vector>

#include "frontend/menu_fixture.h"
#include "settings/mode_actions.h"

namespace sb {
namespace {

using Handler = void (PlayerManager::*)();

class MainMenuTest : public test::MenuFixture {
  protected:
    void SetUp() override { OpenMenu(); }

    /// The ten objects the handlers switch, by field name.
    std::map<std::string, SceneObject*> Panels() {
        // Looked up afresh on each call, so the pointers belong to the menu that is open now. The
        // map orders the entries by name, which fixes which panels the alternating start values
        // below fall on.
        PlayerManager& m = Menu();
        return {{"PlayerChoicePanel", m.PlayerChoicePanel.Get()},
                {"OnlineWalaButton", m.OnlineWalaButton.Get()},
                {"ControlPanel", m.ControlPanel.Get()},
                {"CreditsPanel", m.CreditsPanel.Get()},
                {"PanelOne", m.PanelOne.Get()},
                {"PanelTwo", m.PanelTwo.Get()},
                {"PanelThree", m.PanelThree.Get()},
                {"PanelFour", m.PanelFour.Get()},
                {"ShopPanel", m.ShopPanel.Get()},
                {"NoticePanel", m.NoticePanel.Get()}};
    }
};

// Handlers are called through member pointers, not through taps, so they are exercised even while
// their button is hidden. A row with no flags still checks something: that handler must leave all
// ten objects as they were.
TEST_F(MainMenuTest, PanelHandlersSwitchTheirFlagsAndClickAsListed) {
    struct Case {
        Handler handler;
        const char* name;
        bool click;
        std::map<std::string, bool> flags;  // every other flag stays as it was
    };
    const std::vector<Case> cases = {
        {&PlayerManager::PlayerChoice,
         "PlayerChoice",
         true,
         {{"PlayerChoicePanel", true}, {"OnlineWalaButton", false}}},
        {&PlayerManager::MainMenu,
         "MainMenu",
         true,
         {{"PlayerChoicePanel", false},
          {"OnlineWalaButton", true},
          {"PanelOne", false},
          {"PanelTwo", false},
          {"PanelThree", false},
          {"PanelFour", false}}},
        {&PlayerManager::ButtonOne, "ButtonOne", true, {{"PanelOne", true}}},
        {&PlayerManager::ButtonTwo, "ButtonTwo", true, {{"PanelTwo", true}}},
        {&PlayerManager::ButtonThree, "ButtonThree", true, {{"PanelThree", true}}},
        {&PlayerManager::ButtonFour, "ButtonFour", true, {{"PanelFour", true}}},
        {&PlayerManager::OnlineButton, "OnlineButton", true, {{"NoticePanel", true}}},
        {&PlayerManager::closeNoticePanel, "closeNoticePanel", true, {{"NoticePanel", false}}},
        {&PlayerManager::OpenControlPanel, "OpenControlPanel", true, {{"ControlPanel", true}}},
        {&PlayerManager::CloseControlPanel, "CloseControlPanel", true, {{"ControlPanel", false}}},
        {&PlayerManager::OpenScreditPanel, "OpenScreditPanel", true, {{"CreditsPanel", true}}},
        {&PlayerManager::closeCreditPanel, "closeCreditPanel", true, {{"CreditsPanel", false}}},
        {&PlayerManager::ShopButtonClicked, "ShopButtonClicked", false, {{"ShopPanel", true}}},
        {&PlayerManager::BackShopButtonClicked,
         "BackShopButtonClicked",
         false,
         {{"ShopPanel", false}}},
        {&PlayerManager::Button_CloseQuereka, "Button_CloseQuereka", true, {}},
        {&PlayerManager::Button_PlayQuereka, "Button_PlayQuereka", false, {}},
    };
    for (const Case& c : cases) {
        // Start from the opposite of what the handler sets, and with a mix elsewhere, so a
        // flag it leaves alone shows.
        int i = 0;
        for (const auto& [name, object] : Panels()) {
            const auto it = c.flags.find(name);
            // The counter advances only for objects the row doesn't list. For PlayerChoice,
            // PlayerChoicePanel starts off and OnlineWalaButton on, while the others alternate in
            // name order: ControlPanel on, CreditsPanel off, NoticePanel on, PanelFour off, and so
            // on. A handler that cleared or set everything would be caught by the half it got
            // wrong.
            object->SetActive(it != c.flags.end() ? !it->second : i++ % 2 == 0);
        }
        std::map<std::string, bool> expected;
        // Read after the start values are set and before the handler runs, then overlaid with the
        // row's flags. Comparing whole maps therefore checks the changes and the untouched panels
        // in one go.
        for (const auto& [name, object] : Panels()) expected[name] = object->ActiveSelf();
        for (const auto& [name, shown] : c.flags) expected[name] = shown;
        // The count runs on across the rows, so only its growth during this one call is compared.
        const int clicks = ClickPlays();

        (Menu().*c.handler)();
        std::map<std::string, bool> actual;
        for (const auto& [name, object] : Panels()) actual[name] = object->ActiveSelf();
        EXPECT_EQ(actual, expected) << c.name;
        EXPECT_EQ(ClickPlays() - clicks, c.click ? 1 : 0) << c.name;

        // A second call sets the same flags again.
        (Menu().*c.handler)();
        // Only the listed flags are checked here. They must be set to a fixed value, not toggled:
        // a toggling handler would pass the first call and fail this one.
        for (const auto& [name, shown] : c.flags)
            EXPECT_EQ(Panels()[name]->ActiveSelf(), shown) << c.name << " twice";
    }
    // Every row calls its handler twice, so a single row that opens the address leaves two
    // entries. An address opened by any other row would lengthen the list and fail.
    EXPECT_EQ(openedUrls, (std::vector<std::string>{kQuizPartnerAddress, kQuizPartnerAddress}));
    EXPECT_FALSE(Shown("LoadingScreen")) << "no panel handler loads anything";
}

TEST_F(MainMenuTest, EveryButtonIsNamedAfterItsHandlerAndSaysWhatItChooses) {
    const std::pair<const char*, const char*> captions[] = {
        {"PlayerChoice", "Play"},
        {"ButtonTwo", "2 players"},
        {"OnePlayer", "vs Thanos"},
        {"TwoPlayer", "Battle"},
        {"ThreePlayerHardCore", "Hardcore"},
        {"TwoPlayerWithThanos", "vs Thanos"},
        {"FourPlayerWithSmartThanos", "vs smart Thanos"},
        {"OnePlayerWithObstacle", "Obstacles"},
        {"ThreePlayerWithObstacles", "Obstacles"},
        {"TwoPlayerCapture", "Capture"},
        {"FourPlayerGalxian", "Galaxian"},
    };
    // The object's name is the lookup key, so renaming a button in the scene breaks this test even
    // if its caption stays the same.
    for (const auto& [name, caption] : captions) {
        SceneObject& button = Named(name);
        ASSERT_TRUE(button.button.has_value()) << name;
        EXPECT_EQ(button.text->text, caption) << name;
    }
    // Each count's panel holds its own modes and nothing else.
    const char* panels[] = {"PanelOne", "PanelTwo", "PanelThree", "PanelFour"};
    // These add up to 24, the number of rows in the mode test below. One player has three modes:
    // plain, obstacles and capture.
    const std::size_t modes[] = {3, 7, 7, 7};
    for (int i = 0; i < 4; ++i) {
        std::size_t found = 0;
        for (const ModeAction& action : kModeActions) {
            const SceneObject* button = runtime.FindByName(std::string(action.name));
            // Climbs from the button through all its ancestors and adds one where the panel's name
            // turns up, so the depth of nesting doesn't matter. A mode without a button skips the
            // loop, adds nothing and leaves the count short.
            for (const SceneObject* up = button; up; up = up->Parent())
                found += up->name == panels[i];
        }
        EXPECT_EQ(found, modes[i]) << panels[i];
    }
}

/// Stale keys of earlier matches that no mode may carry into the next one.
const std::map<std::string, std::int32_t> kStale{
    {"HowManyPlayer", 4}, {"HardCore", 1},     {"Thanos", 41}, {"SmartThanos", 31},
    {"ObsLao", 3},        {"GalaxyPlayer", 2}, {"Muted", 0},   {"DarkMode", 1}};

// Each row taps the whole way from the open menu to the arena. The keys listed are the complete
// set the mode may leave, apart from the two settings added at the end. OnePlayerWithObstacle, for
// example, must end without HowManyPlayer although a stale 4 was there before.
TEST_F(MainMenuTest, EachModeButtonStoresExactlyItsModeAndOpensItsArena) {
    struct Case {
        const char* button;
        std::map<std::string, std::int32_t> keys;
        int scene;
    };
    const std::vector<Case> cases = {
        {"OnePlayer", {{"HowManyPlayer", 1}}, 1},
        {"OnePlayerWithObstacle", {{"ObsLao", 1}}, 1},
        {"OnePlayerCapture", {{"HowManyPlayer", 1}}, 2},
        {"TwoPlayer", {{"HowManyPlayer", 2}, {"HardCore", 0}}, 1},
        {"TwoPlayerHardCore", {{"HowManyPlayer", 2}, {"HardCore", 1}}, 1},
        {"TwoPlayerWithThanos", {{"Thanos", 21}}, 1},
        {"TwoPlayerWithSmartThanos", {{"SmartThanos", 21}}, 1},
        {"TwoPlayerWithObstacles", {{"ObsLao", 2}}, 1},
        {"TwoPlayerCapture", {{"HowManyPlayer", 2}}, 2},
        {"TwoPlayerGalxian", {{"GalaxyPlayer", 2}}, 3},
        {"ThreePlayer", {{"HowManyPlayer", 3}, {"HardCore", 0}}, 1},
        {"ThreePlayerHardCore", {{"HowManyPlayer", 3}, {"HardCore", 1}}, 1},
        {"ThreePlayerWithThanos", {{"Thanos", 31}}, 1},
        {"ThreePlayerWithSmartThanos", {{"SmartThanos", 31}}, 1},
        {"ThreePlayerWithObstacles", {{"ObsLao", 3}}, 1},
        {"ThreePlayerCapture", {{"HowManyPlayer", 3}}, 2},
        {"ThreePlayerGalxian", {{"GalaxyPlayer", 3}}, 3},
        {"FourPlayer", {{"HowManyPlayer", 4}, {"HardCore", 0}}, 1},
        {"FourPlayerHardCore", {{"HowManyPlayer", 4}, {"HardCore", 1}}, 1},
        {"FourPlayerWithThanos", {{"Thanos", 41}}, 1},
        {"FourPlayerWithSmartThanos", {{"SmartThanos", 41}}, 1},
        {"FourPlayerWithObstacle", {{"ObsLao", 4}}, 1},
        {"FourPlayerCapture", {{"HowManyPlayer", 4}}, 2},
        {"FourPlayerGalxian", {{"GalaxyPlayer", 4}}, 3},
    };
    // Indexed by player count less one: TwoPlayerCapture gives 2, so ButtonTwo at index 1 is
    // tapped.
    const char* countButtons[] = {"ButtonOne", "ButtonTwo", "ButtonThree", "ButtonFour"};
    // A mode added to kModeActions without a row here stops the test at once instead of going
    // unchecked.
    ASSERT_EQ(cases.size(), kModeActions.size()) << "every mode of the table has its row";
    for (const Case& c : cases) {
        OpenMenu();
        // Seeded again for every row, because the row before has removed or overwritten the mode
        // keys.
        for (const auto& [key, value] : kStale) runtime.Prefs().SetInt(key, value);
        const std::string name = c.button;
        // The count comes from the start of the button's name. Names that match none of the three
        // prefixes count as four, which holds while the remaining rows all begin with Four.
        const int players = name.starts_with("One")     ? 1
                            : name.starts_with("Two")   ? 2
                            : name.starts_with("Three") ? 3
                                                        : 4;
        Tap("PlayerChoice");
        Tap(countButtons[players - 1]);
        Tap(c.button);
        // Compared as a total, not a difference, so it relies on OpenMenu() starting the count
        // afresh for each row.
        EXPECT_EQ(ClickPlays(), 3) << c.button << ": the choice, the count and the mode click";
        EXPECT_TRUE(Shown("LoadingScreen")) << c.button;
        EXPECT_EQ(StepUntilScene(c.scene), 3)
            << c.button << " loads over four frames, the click's one included";

        // Muted and DarkMode are settings, not part of a mode, so they must survive with their
        // seeded values. Since the whole store is compared, one leftover key is enough to fail:
        // TwoPlayerHardCore must leave HowManyPlayer 2, HardCore 1 and these two, with no Thanos,
        // SmartThanos, ObsLao or GalaxyPlayer.
        std::map<std::string, std::int32_t> expected = c.keys;
        expected["Muted"] = 0;
        expected["DarkMode"] = 1;
        EXPECT_EQ(runtime.Prefs().All(), expected) << c.button;
    }
}

TEST_F(MainMenuTest, TheKeyboardAndAControllerFindTheirWayToAMatch) {
    // What a player sees framed after each key; Enter and the south button are both Confirm.
    using K = MenuKey;
    // Each pair is a key and the object that must hold the focus one frame later. The steps build
    // on each other, so inserting or dropping one shifts what all later ones should expect.
    const std::pair<MenuKey, const char*> path[] = {
        {K::Down, "PlayerChoice"},  // the first key shows the focus on Play
        {K::Down, "ShopButtonClicked"},
        {K::Up, "PlayerChoice"},
        {K::Confirm, "ButtonOne"},  // the player choice opens; its first button takes over
        {K::Right, "ButtonTwo"},
        {K::Confirm, "TwoPlayer"},  // the two-player panel opens over it
        {K::Down, "TwoPlayerWithThanos"},
        {K::Up, "TwoPlayer"},
        {K::Right, "TwoPlayerHardCore"},
    };
    for (const auto& [key, focused] : path) {
        runtime.Controls().PressMenuKey(key);
        Step();
        const SceneObject* now = runtime.Ui().Focused();
        // Stops the test here, because the next line reads through the pointer.
        ASSERT_NE(now, nullptr) << focused;
        EXPECT_EQ(now->name, focused);
    }
    // Kept out of the table because it ends with no focus at all: the mode has been chosen and the
    // loading screen is up. The focus was on TwoPlayerHardCore, hence the 2 and the 1 stored
    // below.
    runtime.Controls().PressMenuKey(K::Confirm);
    Step();
    EXPECT_TRUE(Shown("LoadingScreen"));
    EXPECT_EQ(runtime.Ui().Focused(), nullptr);
    StepUntilScene(1);
    EXPECT_EQ(runtime.Prefs().GetInt("HowManyPlayer"), 2);
    EXPECT_EQ(runtime.Prefs().GetInt("HardCore"), 1);
}

}  // namespace
}  // namespace sb
