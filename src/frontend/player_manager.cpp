/*
 * Turns button presses into panel changes, stored mode choices and scene loads. Panel handlers go
 * through Click and Show, which quietly skip a sound manager or panel that is not there, so a
 * partly filled scene still works. Handlers that change scene end in StartLoading, and ChooseMode
 * stores its choice before it gets there. The class keeps no record of which panel is open; the
 * objects' active flags are the only state.
 */
#include "frontend/player_manager.h"

#include <string>

#include "frontend/level_loader_main_menu.h"
#include "platform/runtime.h"
#include "settings/computer_seats.h"
#include "settings/match_preferences.h"
#include "settings/mode_actions.h"
#include "sounds/menu_sound_manager.h"

namespace sb {

void PlayerManager::Click() {
    if (MenuSoundManager* sounds = MenuSoundManager::instance.Get()) sounds->ButtonSOund();
}

void PlayerManager::Show(const ObjectHandle& object, bool shown) {
    if (SceneObject* target = object.Get()) target->SetActive(shown);
}

// The loader is looked up at each call, not kept, so the one alive at the press is used.
void PlayerManager::StartLoading(int sceneIndex) {
    if (LevelLoaderMainMenu* loader = LevelLoaderMainMenu::instance.Get()) {
        loader->LoadLevel(sceneIndex);
        return;
    }
    Game().DebugLog().Warn("no loader in this scene; scene " + std::to_string(sceneIndex) +
                           " is not opened");
}

void PlayerManager::PlayerChoice() {
    Click();
    Show(PlayerChoicePanel, true);
    Show(OnlineWalaButton, false);
}

void PlayerManager::MainMenu() {
    Click();
    Show(PlayerChoicePanel, false);
    Show(OnlineWalaButton, true);
    // The table holds pointers to members, so the handles are read from this object and a panel
    // filled in later is still found.
    for (const auto panel : kModePanels) Show(this->*panel, false);
}

void PlayerManager::ShowModePanel(int players) {
    Click();
    // Players must be 1 to 4, as the index is not checked: 3 picks element 2, PanelThree. Panels
    // already open are not closed here.
    Show(this->*kModePanels[static_cast<std::size_t>(players - 1)], true);
}

void PlayerManager::ButtonOne() {
    ShowModePanel(1);
}
void PlayerManager::ButtonTwo() {
    ShowModePanel(2);
}
void PlayerManager::ButtonThree() {
    ShowModePanel(3);
}
void PlayerManager::ButtonFour() {
    ShowModePanel(4);
}

void PlayerManager::OnlineButton() {
    Click();
    Show(NoticePanel, true);
}
void PlayerManager::closeNoticePanel() {
    Click();
    Show(NoticePanel, false);
}
void PlayerManager::OpenControlPanel() {
    Click();
    Show(ControlPanel, true);
}
void PlayerManager::CloseControlPanel() {
    Click();
    Show(ControlPanel, false);
}
void PlayerManager::OpenScreditPanel() {
    Click();
    Show(CreditsPanel, true);
}
void PlayerManager::closeCreditPanel() {
    Click();
    Show(CreditsPanel, false);
}
void PlayerManager::ShopButtonClicked() {
    Show(ShopPanel, true);
}
void PlayerManager::BackShopButtonClicked() {
    Show(ShopPanel, false);
}
void PlayerManager::Button_CloseQuereka() {
    Click();
}
void PlayerManager::Button_PlayQuereka() {
    // The platform opens only plain web addresses, without a shell in between.
    Game().App().OpenUrl(QuizAddress);
}
void PlayerManager::LoginButton() {
    StartLoading(BuildIndex(SceneIndex::MainMenu));
}

void PlayerManager::ChooseMode(const ModeAction& action) {
    Click();
    MatchPreferences prefs(Game().Prefs());
    // Stored before the load is requested, so the arena finds the new mode's keys when it starts.
    // The choice stays stored even if no loader is found.
    StoreModeChoice(prefs, action);
    StartLoading(BuildIndex(action.scene));
}

}  // namespace sb
