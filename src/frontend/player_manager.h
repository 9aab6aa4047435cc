#pragma once

#include <array>
#include <string>

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

struct ModeAction;

/// The quiz partner's page, opened from the menu's quiz banner.
inline constexpr const char* kQuizPartnerAddress = "https://quiz.spinbrawl.example/";

/// Every button handler of the main menu: the panel handlers open and close the menu's panels,
/// and the mode handlers store a mode and start loading its arena behind the loading screen.
/// The click is the live MenuSoundManager's; the load goes through the live
/// LevelLoaderMainMenu (without one, a mode handler writes one log line and stays).
class PlayerManager : public Behaviour {
  public:
    // Panels and buttons, filled in with the scene.
    ObjectHandle PlayerChoicePanel;
    /// Hidden while the player choice is open.
    ObjectHandle OnlineWalaButton;
    ObjectHandle ControlPanel;
    ObjectHandle CreditsPanel;
    ObjectHandle PanelOne;
    ObjectHandle PanelTwo;
    ObjectHandle PanelThree;
    ObjectHandle PanelFour;
    ObjectHandle ShopPanel;
    /// Shown by the online button.
    ObjectHandle NoticePanel;

    /// Where `Button_PlayQuereka` sends the player; only http: and https: addresses open.
    std::string QuizAddress = kQuizPartnerAddress;

    /// The mode panels by number of players, 1..4 at 0..3.
    static constexpr std::array<ObjectHandle PlayerManager::*, 4> kModePanels{
        &PlayerManager::PanelOne, &PlayerManager::PanelTwo, &PlayerManager::PanelThree,
        &PlayerManager::PanelFour};

    // Panel and service handlers. Each plays the click unless it says otherwise, and sets its
    // flags even when a panel already is in that state.
    /// Opens the choice of the number of players and hides the online button.
    void PlayerChoice();
    /// Closes the player choice and all four mode panels; other panels stay as they are.
    void MainMenu();
    /// Open the mode panel of one to four players on top of the player choice.
    void ButtonOne();
    void ButtonTwo();
    void ButtonThree();
    void ButtonFour();
    void OnlineButton();
    void closeNoticePanel();
    void OpenControlPanel();
    void CloseControlPanel();
    void OpenScreditPanel();
    void closeCreditPanel();
    /// No click.
    void ShopButtonClicked();
    /// No click.
    void BackShopButtonClicked();
    /// Only the click; the scene closes the banner.
    void Button_CloseQuereka();
    /// No click: opens `QuizAddress` in the browser.
    void Button_PlayQuereka();
    /// No click: reloads the menu itself behind the loading screen; writes no key.
    void LoginButton();

    /// The 24 mode handlers (`OnePlayer` ... `FourPlayerGalxian`), one row of kModeActions
    /// each: the click, then the mode keys deleted and the row's keys written (so the arena
    /// plays exactly this mode), then the load of the row's scene. With "ComputerSeats" on, a
    /// row for fewer than four writes its four-player form's keys and "HowManyPeople" instead
    /// (StoreModeChoice).
    void ChooseMode(const ModeAction& action);

  private:
    void Click();
    void Show(const ObjectHandle& object, bool shown);
    void ShowModePanel(int players);
    void StartLoading(int sceneIndex);
};

}  // namespace sb
