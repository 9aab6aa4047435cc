#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/alpha_button.h"
#include "frontend/level_loader_main_menu.h"
#include "frontend/mute_manager.h"
#include "frontend/player_manager.h"
#include "frontend/quit.h"
#include "platform/runtime.h"
#include "scenes/arena_art.h"
#include "scenes/menu_art.h"
#include "scenes/scene_list.h"
#include "scenes/ui_builders.h"
#include "settings/hero_roster.h"
#include "settings/mode_actions.h"
#include "sounds/menu_sound_manager.h"

namespace sb {

namespace {

// The light look: white cards with ink-grey text, coloured buttons with white captions. A
// recolouring dark theme swaps exactly white and this grey.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.07f, 0.07f, 0.07f, 1};
constexpr Color kOrange{0.95f, 0.5f, 0.12f, 1};
constexpr Color kBlue{0.2f, 0.42f, 0.82f, 1};
constexpr Color kTeal{0.1f, 0.6f, 0.6f, 1};
constexpr Color kSlate{0.42f, 0.45f, 0.52f, 1};

constexpr Vec2 kCardSize{1300, 900};
constexpr UiRect kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

using Handler = void (PlayerManager::*)();

/// A button by the name of its handler, with its caption.
struct ButtonEntry {
    const char* name;
    const char* caption;
    Handler handler;
};

/// A click on a menu button calls `handler` of the menu's PlayerManager, if it is still there.
std::function<void()> Call(Ref<PlayerManager> manager, Handler handler) {
    return [manager, handler] {
        if (PlayerManager* target = manager.Get()) (target->*handler)();
    };
}

UiRect Centred(Vec2 offset, Vec2 size) {
    return Place({0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
}

/// A rounded button with a caption; its transparent corners do not take touches.
SceneObject& MenuButton(Runtime& runtime, const std::string& name, SceneObject* parent, UiRect rect,
                        const std::string& caption, Color colour, std::function<void()> onClick,
                        float fontSize = 48) {
    SceneObject& button = Label(runtime, name, parent, rect, caption, fontSize, kWhite);
    button.image = Image{kMenuButtonSprite, colour};
    button.button = Button{std::move(onClick)};
    button.Add<AlphaButton>();
    return button;
}

SceneObject& BodyText(Runtime& runtime, const std::string& name, SceneObject& parent, UiRect rect,
                      const std::string& text, float fontSize = 38) {
    SceneObject& label = Label(runtime, name, &parent, rect, text, fontSize, kInk);
    label.text->bold = false;
    return label;
}

struct Panel {
    SceneObject* root;
    SceneObject* card;
};

/// A panel: a full-screen dimming layer that takes every touch meant for what lies below, and
/// a card in the middle. Hidden.
Panel MakePanel(Runtime& runtime, const std::string& name, const std::string& title,
                Vec2 cardSize = kCardSize) {
    SceneObject& root = runtime.CreateObject(name);
    root.ui = kFullScreen;
    root.image = Image{kMenuDimSprite, kWhite};
    SceneObject& card = runtime.CreateObject(name + "Card", &root);
    card.ui = Centred({0, 0}, cardSize);
    card.image = Image{kMenuCardSprite, kWhite};
    Label(runtime, name + "Title", &card, Place({0.5f, 0}, {0.5f, 0}, {0, 40}, {cardSize.x, 110}),
          title, 72, kInk);
    root.SetActive(false);
    return {&root, &card};
}

/// A button at the foot of a card.
SceneObject& FootButton(Runtime& runtime, const std::string& name, SceneObject& card,
                        const std::string& caption, std::function<void()> onClick, float x = 0) {
    return MenuButton(runtime, name, &card, Place({0.5f, 1}, {0.5f, 1}, {x, -50}, {360, 110}),
                      caption, kSlate, std::move(onClick));
}

// What the 24 mode buttons say, from the handler's name: "<Count>Player<Kind>".
constexpr std::array<std::string_view, 4> kCountWords{"One", "Two", "Three", "Four"};
constexpr std::string_view kPlayerWord = "Player";
struct ModeKind {
    std::string_view suffix;
    const char* caption;
};
constexpr ModeKind kModeKinds[] = {
    {"HardCore", "Hardcore"},
    {"WithThanos", "vs Thanos"},
    {"WithSmartThanos", "vs smart Thanos"},
    {"WithObstacle", "Obstacles"},
    {"WithObstacles", "Obstacles"},
    {"Capture", "Capture"},
    {"Galxian", "Galaxian"},
};

/// 1..4, or 0 for a name that does not start with a count.
int PlayersOf(std::string_view handler) {
    for (std::size_t i = 0; i < kCountWords.size(); ++i)
        if (handler.starts_with(std::string(kCountWords[i]) + std::string(kPlayerWord)))
            return static_cast<int>(i) + 1;
    return 0;
}

std::string CaptionOf(std::string_view handler) {
    const int players = PlayersOf(handler);
    if (players == 0) return std::string(handler);
    const std::string_view kind = handler.substr(
        kCountWords[static_cast<std::size_t>(players - 1)].size() + kPlayerWord.size());
    // A plain battle of one is the one against the enemy.
    if (kind.empty()) return players == 1 ? "vs Thanos" : "Battle";
    for (const ModeKind& known : kModeKinds)
        if (known.suffix == kind) return known.caption;
    return std::string(kind);
}

std::string PlayersCaption(int players) {
    return std::to_string(players) + (players == 1 ? " player" : " players");
}

void BuildMainScreen(Runtime& runtime, Ref<PlayerManager> manager, PlayerManager& menu) {
    SceneObject& backdrop = runtime.CreateObject("Background");
    backdrop.ui = kFullScreen;
    backdrop.image = Image{kMenuBackgroundSprite, kWhite};
    backdrop.image->catchesClicks = false;

    Label(runtime, "Title", nullptr, Centred({0, -340}, {1500, 200}), "SPIN BRAWL", 150, kInk);
    SceneObject& tagline = Label(runtime, "Tagline", nullptr, Centred({0, -215}, {1400, 70}),
                                 "One button each. Spin, walk, fire!", 46, kInk);
    tagline.text->bold = false;
    for (const HeroInfo& info : kRoster) {
        SceneObject& hero = runtime.CreateObject("Menu" + std::string(info.name), nullptr);
        hero.ui = Centred({-225.0f + 150 * IndexOf(info.hero), -90}, {110, 110});
        hero.image = Image{HeroSprite(info.hero), kWhite};
        hero.image->catchesClicks = false;
    }

    // The first button made is where the menu keys start.
    MenuButton(runtime, "PlayerChoice", nullptr, Centred({0, 90}, {600, 160}), "Play", kOrange,
               Call(manager, &PlayerManager::PlayerChoice), 70);
    const ButtonEntry row[] = {
        {"OnlineButton", "Online", &PlayerManager::OnlineButton},
        {"ShopButtonClicked", "Shop", &PlayerManager::ShopButtonClicked},
        {"OpenControlPanel", "Controls", &PlayerManager::OpenControlPanel},
        {"OpenScreditPanel", "Credits", &PlayerManager::OpenScreditPanel},
    };
    float x = -570;
    for (const auto& entry : row) {
        SceneObject& button =
            MenuButton(runtime, entry.name, nullptr, Centred({x, 280}, {350, 115}), entry.caption,
                       kBlue, Call(manager, entry.handler), 44);
        if (entry.handler == &PlayerManager::OnlineButton) menu.OnlineWalaButton = button.Handle();
        x += 380;
    }

    // The quiz banner closes itself; its handler only clicks.
    SceneObject& quiz = runtime.CreateObject("QuizBanner");
    quiz.ui = Place({0, 1}, {0, 1}, {30, -30}, {540, 150});
    quiz.image = Image{kMenuCardSprite, kWhite};
    BodyText(runtime, "QuizText", quiz, Place({0, 0.5f}, {0, 0.5f}, {20, 0}, {230, 120}),
             "Quiz break?", 36);
    MenuButton(runtime, "Button_PlayQuereka", &quiz,
               Place({1, 0.5f}, {1, 0.5f}, {-40, 0}, {220, 90}), "Play quiz", kTeal,
               Call(manager, &PlayerManager::Button_PlayQuereka), 36);
    SceneObject& close =
        MenuButton(runtime, "Button_CloseQuereka", &quiz,
                   Place({1, 0}, {0.5f, 0.5f}, {-12, 12}, {64, 64}), "×", kSlate, {}, 40);
    close.image->sprite = kMenuRoundSprite;
    ObjectHandle banner = quiz.Handle();
    close.button->onClick = [manager, banner] {
        if (PlayerManager* target = manager.Get()) target->Button_CloseQuereka();
        if (SceneObject* shown = banner.Get()) shown->SetActive(false);
    };

    // The mute switch with its two pictures: muted first, sound on second.
    SceneObject& mute = runtime.CreateObject("MutePressed");
    mute.ui = Place({1, 0}, {1, 0}, {-30, 30}, {130, 130});
    mute.image = Image{kMenuRoundSprite, kBlue};
    mute.Add<AlphaButton>();
    MuteManager& switcher = mute.Add<MuteManager>();
    mute.button = Button{[switcher = Ref<MuteManager>(&switcher)] {
        if (MuteManager* target = switcher.Get()) target->MutePressed();
    }};
    for (const char* sprite : {kMutedSprite, kSoundOnSprite}) {
        SceneObject& picture =
            runtime.CreateObject(sprite == kMutedSprite ? "Muted" : "SoundOn", &mute);
        picture.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -24}};
        picture.image = Image{sprite, kWhite};
        switcher.images.push_back(picture.Handle());
    }
    switcher.images[0]->SetActive(false);
}

void BuildControlPanel(Runtime& runtime, Ref<PlayerManager> manager, PlayerManager& menu) {
    const Panel panel = MakePanel(runtime, "ControlPanel", "Controls", {1600, 940});
    SceneObject& card = *panel.card;
    BodyText(runtime, "HowToPlay", card, Place({0.5f, 0}, {0.5f, 0}, {0, 150}, {1400, 60}),
             "Hold your button to walk  ·  press to turn the other way  ·  let go to fire");
    const char* ordinals[] = {"1st", "2nd", "3rd", "4th"};
    for (const HeroInfo& info : kRoster) {
        const int i = IndexOf(info.hero);
        const float y = 240.0f + 80 * i;
        SceneObject& swatch = runtime.CreateObject("Swatch" + std::string(info.name), &card);
        swatch.ui = Place({0.5f, 0}, {0.5f, 0}, {-680, y + 5}, {60, 60});
        swatch.image = Image{kPadSprite, HeroColour(info.hero)};
        swatch.image->catchesClicks = false;
        const std::string n = std::to_string(i + 1);
        const auto cell = [&](const std::string& name, float x, float width,
                              const std::string& text) -> TextLabel& {
            SceneObject& label = BodyText(runtime, name + n, card,
                                          Place({0.5f, 0}, {0, 0}, {x, y}, {width, 70}), text, 38);
            label.text->align = TextAlign::Left;
            return *label.text;
        };
        cell("ControlPlayer", -630, 380, "Player " + n + " · " + std::string(info.name));
        cell("ControlKey", -230, 260, "Key " + PlayerKeyName(runtime, info.hero)).bold = true;
        cell("ControlPad", 50, 650, std::string(ordinals[i]) + " controller, south button");
    }
    const struct {
        const char* name;
        const char* text;
    } notes[] = {
        {"ControlTouch", "Touch or mouse: hold the round button in your corner of the screen."},
        {"ControlMenu",
         "Menus: arrows, Tab or the pad move; Enter, Space or the south button choose."},
        {"ControlBack", "Esc or Back: from a match to the menu; in the menu it quits the game."},
    };
    float y = 580;
    for (const auto& note : notes) {
        BodyText(runtime, note.name, card, Place({0.5f, 0}, {0.5f, 0}, {0, y}, {1500, 60}),
                 note.text, 36);
        y += 62;
    }
    FootButton(runtime, "CloseControlPanel", card, "Close",
               Call(manager, &PlayerManager::CloseControlPanel));
    menu.ControlPanel = panel.root->Handle();
}

/// A panel with a few lines of text and its buttons at the foot.
ObjectHandle TextPanel(Runtime& runtime, Ref<PlayerManager> manager, const std::string& name,
                       const std::string& title, const std::string& text,
                       std::initializer_list<ButtonEntry> buttons) {
    const Panel panel = MakePanel(runtime, name, title, {1300, 700});
    BodyText(runtime, name + "Text", *panel.card, Centred({0, -20}, {1100, 300}), text, 44);
    float x = buttons.size() > 1 ? -200 : 0;
    for (const ButtonEntry& button : buttons) {
        FootButton(runtime, button.name, *panel.card, button.caption, Call(manager, button.handler),
                   x);
        x += 400;
    }
    return panel.root->Handle();
}

void BuildInfoPanels(Runtime& runtime, Ref<PlayerManager> manager, PlayerManager& menu) {
    menu.CreditsPanel = TextPanel(
        runtime, manager, "CreditsPanel", "Credits",
        "Spin Brawl, a party game for one screen.\nMade by the Spin Brawl team with SDL2, "
        "Box2D, nlohmann-json and the DejaVu fonts.\nThanks for playing!",
        {{"closeCreditPanel", "Close", &PlayerManager::closeCreditPanel}});
    menu.NoticePanel =
        TextPanel(runtime, manager, "NoticePanel", "Online",
                  "Online play is not here yet.\nGather your friends around this screen instead!",
                  {{"closeNoticePanel", "OK", &PlayerManager::closeNoticePanel},
                   {"LoginButton", "Try again", &PlayerManager::LoginButton}});
    menu.ShopPanel =
        TextPanel(runtime, manager, "ShopPanel", "Backgrounds", "New backgrounds are on their way.",
                  {{"BackShopButtonClicked", "Back", &PlayerManager::BackShopButtonClicked}});
}

void BuildPlayerPanels(Runtime& runtime, Ref<PlayerManager> manager, PlayerManager& menu) {
    const Panel choice = MakePanel(runtime, "PlayerChoicePanel", "How many players?");
    const Handler counts[] = {&PlayerManager::ButtonOne, &PlayerManager::ButtonTwo,
                              &PlayerManager::ButtonThree, &PlayerManager::ButtonFour};
    const char* names[] = {"ButtonOne", "ButtonTwo", "ButtonThree", "ButtonFour"};
    for (int i = 0; i < 4; ++i)
        MenuButton(runtime, names[i], choice.card,
                   Centred({i % 2 == 0 ? -280.0f : 280.0f, i < 2 ? -130.0f : 50.0f}, {520, 150}),
                   PlayersCaption(i + 1), kOrange, Call(manager, counts[i]), 56);
    BodyText(runtime, "PlayerChoiceHint", *choice.card, Centred({0, 190}, {1100, 60}),
             "Playing alone? You take on Thanos.", 38);
    FootButton(runtime, "MainMenu", *choice.card, "Back", Call(manager, &PlayerManager::MainMenu));
    menu.PlayerChoicePanel = choice.root->Handle();

    // Each count's modes, in the order of the table, two to a row; they open over the player
    // choice, which stays dimmed behind them.
    for (int players = 1; players <= 4; ++players) {
        std::vector<const ModeAction*> modes;
        for (const ModeAction& action : kModeActions)
            if (PlayersOf(action.name) == players) modes.push_back(&action);
        const int rows = static_cast<int>(modes.size() + 1) / 2;
        const Panel panel = MakePanel(runtime, "Panel" + std::string(kCountWords[players - 1]),
                                      PlayersCaption(players), {1300, 370.0f + 135 * rows});
        for (std::size_t slot = 0; slot < modes.size(); ++slot) {
            const ModeAction& action = *modes[slot];
            const bool alone = slot + 1 == modes.size() && slot % 2 == 0;
            const float x = alone ? 0 : (slot % 2 == 0 ? -280.0f : 280.0f);
            MenuButton(runtime, std::string(action.name), panel.card,
                       Place({0.5f, 0}, {0.5f, 0}, {x, 175.0f + 135 * (slot / 2)}, {520, 115}),
                       CaptionOf(action.name), kBlue, [manager, &action] {
                           if (PlayerManager* target = manager.Get()) target->ChooseMode(action);
                       });
        }
        FootButton(runtime, "MainMenu", *panel.card, "Main menu",
                   Call(manager, &PlayerManager::MainMenu));
        menu.*PlayerManager::kModePanels[static_cast<std::size_t>(players - 1)] =
            panel.root->Handle();
    }
}

/// Covers everything, touches and keys included, from the start of a load until the next scene
/// replaces the menu.
void BuildLoadingScreen(Runtime& runtime, LevelLoaderMainMenu& loader) {
    SceneObject& screen = runtime.CreateObject("LoadingScreen");
    screen.ui = kFullScreen;
    screen.image = Image{kMenuBackgroundSprite, kWhite};
    screen.image->takesKeys = true;
    Label(runtime, "LoadingText", &screen, Centred({0, -60}, {1200, 120}), "Loading…", 80, kInk);
    SceneObject& bar = runtime.CreateObject("LoadingSlider", &screen);
    bar.ui = Centred({0, 80}, {1000, 44});
    bar.slider = Slider{};
    bar.slider->fill = kOrange;
    screen.SetActive(false);
    loader.LoadingScreen = screen.Handle();
    loader.slider = bar.Handle();
}

}  // namespace

void BuildMainMenu(Runtime& runtime) {
    RegisterArenaArt(runtime);
    RegisterMenuArt(runtime);
    runtime.MainCamera().background = {0.62f, 0.8f, 0.98f, 1};

    runtime.CreateObject("Quit").Add<Quit>();
    PlayerManager& menu = runtime.CreateObject("PlayerManager").Add<PlayerManager>();
    const Ref<PlayerManager> manager(&menu);
    SceneObject& sounds = runtime.CreateObject("MenuSoundManager");
    SceneObject& click = runtime.CreateObject(kMenuClickClip, &sounds);
    click.sound.emplace(runtime.Sound(), kMenuClickClip);
    sounds.Add<MenuSoundManager>().ButtonFX = click.Handle();
    LevelLoaderMainMenu& loader =
        runtime.CreateObject("LevelLoaderMainMenu").Add<LevelLoaderMainMenu>();

    // Drawn in this order: the main screen, then the panels over it, the loading screen last.
    BuildMainScreen(runtime, manager, menu);
    BuildControlPanel(runtime, manager, menu);
    BuildInfoPanels(runtime, manager, menu);
    BuildPlayerPanels(runtime, manager, menu);
    BuildLoadingScreen(runtime, loader);
}

}  // namespace sb
