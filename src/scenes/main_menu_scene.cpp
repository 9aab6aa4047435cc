#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/alpha_button.h"
#include "frontend/bg_store.h"
#include "frontend/bg_store_for_button.h"
#include "frontend/computer_seats_toggle.h"
#include "frontend/draw_line_script.h"
#include "frontend/level_loader_main_menu.h"
#include "frontend/main_menu_bugs.h"
#include "frontend/makdi_ka_jhala.h"
#include "frontend/mute_manager.h"
#include "frontend/player_manager.h"
#include "frontend/quit.h"
#include "frontend/spider_main_menu_script.h"
#include "frontend/ui_controller.h"
#include "platform/runtime.h"
#include "scenes/arena_art.h"
#include "scenes/game_art.h"
#include "scenes/game_sounds.h"
#include "scenes/scene_list.h"
#include "scenes/theme_kit.h"
#include "scenes/ui_builders.h"
#include "settings/computer_seats.h"
#include "settings/hero_roster.h"
#include "settings/mode_actions.h"
#include "sounds/menu_sound_manager.h"

namespace sb {

namespace {

// The light look: ink on the light frames; the dark look turns the ink white on the dark ones.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.07f, 0.07f, 0.07f, 1};
/// Dims the menu behind an open panel, in both looks.
constexpr Color kDim{0, 0, 0, 0.55f};
/// The frame round a shop item before any choice: a quiet grey that shows on either frame.
constexpr Color kItemFrame{0.62f, 0.66f, 0.76f, 1};
constexpr Color kLoadingFill{0.95f, 0.55f, 0.15f, 1};

constexpr UiRect kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// The menu is laid out twice: on the 1920 x 1080 canvas of a screen lying down, and on the
// 1080 x 1440 one of a screen standing up (see UiLayer::Scale). Every rectangle below comes as
// such a pair; a pair with no upright rectangle keeps the lying one.
struct Spot {
    UiRect wide;
    std::optional<UiRect> tall{};
};

void Lay(SceneObject& object, const Spot& spot) {
    object.ui = spot.wide;
    object.portraitUi = spot.tall;
}

UiRect Centred(Vec2 offset, Vec2 size) {
    return Place({0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
}
/// From the top middle of the parent, `y` down to this rectangle's top.
UiRect FromTop(float x, float y, Vec2 size) {
    return Place({0.5f, 0}, {0.5f, 0}, {x, y}, size);
}
/// From the bottom middle of the parent, `y` up from this rectangle's bottom.
UiRect FromBottom(float x, float y, Vec2 size) {
    return Place({0.5f, 1}, {0.5f, 1}, {x, -y}, size);
}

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

SceneObject& Text(Runtime& runtime, const std::string& name, SceneObject& parent, const Spot& spot,
                  const std::string& text, float fontSize, bool bold = false,
                  TextAlign align = TextAlign::Center) {
    SceneObject& label = Label(runtime, name, &parent, spot.wide, text, fontSize, kInk, align);
    label.portraitUi = spot.tall;
    label.text->bold = bold;
    return label;
}

/// A title or a number, in the display face.
SceneObject& Heading(Runtime& runtime, const std::string& name, SceneObject& parent,
                     const Spot& spot, const std::string& text, float fontSize) {
    SceneObject& label = Text(runtime, name, parent, spot, text, fontSize, true);
    label.text->display = true;
    return label;
}

/// A button of the interface's frame, tinted by its kind of choice, with its caption; its
/// transparent corners do not take touches.
SceneObject& MenuButton(Runtime& runtime, const std::string& name, SceneObject& parent,
                        const Spot& spot, const std::string& caption, Color tint,
                        std::function<void()> onClick, float fontSize = 50) {
    SceneObject& button = Heading(runtime, name, parent, spot, caption, fontSize);
    FrameButton(button, tint);
    button.button = Button{std::move(onClick)};
    button.Add<AlphaButton>();
    return button;
}

/// A badge of the frame's button style that takes no touches.
SceneObject& Badge(Runtime& runtime, const std::string& name, SceneObject& parent, const Spot& spot,
                   const std::string& text, Color tint, float fontSize) {
    SceneObject& badge = Heading(runtime, name, parent, spot, text, fontSize);
    FrameButton(badge, tint);
    badge.image->catchesClicks = false;
    return badge;
}

SceneObject& Picture(Runtime& runtime, const std::string& name, SceneObject& parent,
                     const Spot& spot, const std::string& sprite) {
    SceneObject& picture = runtime.CreateObject(name, &parent);
    Lay(picture, spot);
    picture.image = Image{sprite, kWhite};
    picture.image->catchesClicks = false;
    KeepInBothLooks(picture);
    return picture;
}

// The round switches in the top right corner, the mute switch in the corner and the look's
// toggle beside it.
constexpr float kSwitchSide = 130;
constexpr float kSwitchTop = 30;
constexpr float kMuteFromRight = 30;
constexpr float kLookFromRight = 190;
// The smallest canvases of the two layouts (see UiLayer::Scale): any other screen shows more
// round the same middle.
constexpr float kWideCanvasHeight = 1080;
constexpr float kTallCanvasHeight = 1440;
// Where every panel's card starts on those canvases, so that it hides the whole title and
// leaves the corner switches whole under the shade: lying down the cards are narrow enough to
// pass beside the switches and start above the title; standing up they start under the
// switches, and the title under them.
constexpr float kWideCardTop = 60;
constexpr float kTallCardTop = 180;

/// A card of `size` hanging from `top` on a canvas `canvasHeight` tall, in the middle across.
UiRect CardRect(Vec2 size, float top, float canvasHeight) {
    return Centred({0, top + size.y / 2 - canvasHeight / 2}, size);
}

struct Panel {
    SceneObject* root;
    SceneObject* card;
};

/// A panel: a full-screen dimming layer that takes every touch meant for what lies below, and
/// a card of the frame's panel style (see CardRect) with the title on top. Hidden.
Panel MakePanel(Runtime& runtime, SceneObject& canvas, const std::string& name,
                const std::string& title, Vec2 wide, Vec2 tall) {
    SceneObject& root = runtime.CreateObject(name, &canvas);
    root.ui = kFullScreen;
    root.image = Image{"", kDim};
    KeepInBothLooks(root);
    SceneObject& card = runtime.CreateObject(name + "Card", &root);
    Lay(card, {CardRect(wide, kWideCardTop, kWideCanvasHeight),
               CardRect(tall, kTallCardTop, kTallCanvasHeight)});
    FramePanel(card);
    Heading(runtime, name + "Title", card,
            {FromTop(0, 45, {wide.x - 120, 110}), FromTop(0, 45, {tall.x - 100, 110})}, title, 80);
    root.SetActive(false);
    return {&root, &card};
}

constexpr Vec2 kFootSize{380, 115};
constexpr float kFootGap = 45;

/// A button at the foot of a card; `x` from the middle.
SceneObject& FootButton(Runtime& runtime, const std::string& name, SceneObject& card,
                        const std::string& caption, std::function<void()> onClick, float x = 0) {
    return MenuButton(runtime, name, card,
                      {FromBottom(x, kFootGap, kFootSize), FromBottom(x, kFootGap, kFootSize)},
                      caption, kWhite, std::move(onClick));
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

/// What each kind of mode is, in one line under its button, in the order every panel lists them.
struct ModeHint {
    std::string_view suffix;
    const char* line;
};
constexpr ModeHint kModeHints[] = {
    {"", "Shoot the others: a point a hit"},
    {"HardCore", "Kills minus deaths decide"},
    {"WithThanos", "Thanos joins in; a hit on him is 2"},
    {"WithSmartThanos", "A Thanos who aims at you"},
    {"WithObstacle", "Bricks and barriers stop shots"},
    {"WithObstacles", "Bricks and barriers stop shots"},
    {"Capture", "Walk over bases to paint them"},
    {"Galxian", "Two a side: paddle and ball"},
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

/// The kind of a mode handler's name: what follows "<Count>Player".
std::string_view KindOf(std::string_view handler) {
    const int players = PlayersOf(handler);
    if (players == 0) return handler;
    return handler.substr(kCountWords[static_cast<std::size_t>(players - 1)].size() +
                          kPlayerWord.size());
}

/// The place of a mode's kind in every panel's order, and its line.
std::size_t RankOf(std::string_view handler) {
    for (std::size_t i = 0; i < std::size(kModeHints); ++i)
        if (kModeHints[i].suffix == KindOf(handler)) return i;
    return std::size(kModeHints);
}
const char* HintOf(std::string_view handler) {
    const std::size_t rank = RankOf(handler);
    // A battle of one is the one against the enemy.
    if (rank == 0 && PlayersOf(handler) == 1) return "You against Thanos";
    return rank < std::size(kModeHints) ? kModeHints[rank].line : "";
}

std::string PlayersCaption(int players) {
    return std::to_string(players) + (players == 1 ? " player" : " players");
}

/// A round switch in the top right corner, `fromRight` reference pixels in.
Spot CornerSwitch(float fromRight) {
    const UiRect rect = Place({1, 0}, {1, 0}, {-fromRight, kSwitchTop}, {kSwitchSide, kSwitchSide});
    return {rect, rect};
}

void BuildSwitches(Runtime& runtime, SceneObject& canvas) {
    // The mute switch: its picture takes the touches; over it the two pictures of its states,
    // muted first and sound on second, in the same place.
    SceneObject& mute = runtime.CreateObject("MutePressed", &canvas);
    Lay(mute, CornerSwitch(kMuteFromRight));
    mute.image = Image{art::kIconSoundOn, kWhite};
    KeepInBothLooks(mute);
    mute.Add<AlphaButton>();
    MuteManager& switcher = mute.Add<MuteManager>();
    mute.button = Button{[switcher = Ref<MuteManager>(&switcher)] {
        if (MuteManager* target = switcher.Get()) target->MutePressed();
    }};
    const Spot whole{kFullScreen};
    switcher.images.push_back(Picture(runtime, "Muted", mute, whole, art::kIconSoundOff).Handle());
    switcher.images.push_back(Picture(runtime, "SoundOn", mute, whole, art::kIconSoundOn).Handle());
    switcher.images[0]->SetActive(false);

    // The look toggle beside it: its picture shows the look in use, in its own colours.
    SceneObject& look = runtime.CreateObject("ToggleUIMode", &canvas);
    Lay(look, CornerSwitch(kLookFromRight));
    look.image = Image{art::kIconLightLook, kWhite};
    KeepInBothLooks(look);
    look.Add<AlphaButton>();
    UIController& toggle = look.Add<UIController>();
    toggle.UIModeImages = {art::kIconDarkLook, art::kIconLightLook};
    look.button = Button{[controller = Ref<UIController>(&toggle)] {
        if (UIController* target = controller.Get()) target->ToggleUIMode();
    }};
}

void BuildQuizBanner(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager) {
    // The banner closes itself; its handler only clicks. Lying down a small card in the bottom
    // left corner, clear of where the panels' cards reach; standing up a strip at the bottom
    // middle, which the tallest cards cover whole and the others leave clear.
    SceneObject& quiz = runtime.CreateObject("QuizBanner", &canvas);
    Lay(quiz, {Place({0, 1}, {0, 1}, {30, -30}, {280, 240}),
               Place({0.5f, 1}, {0.5f, 1}, {0, -30}, {640, 160})});
    FramePanel(quiz);
    const Spot text{FromTop(0, 44, {250, 60}), Place({0, 0.5f}, {0, 0.5f}, {36, 0}, {250, 100})};
    Text(runtime, "QuizText", quiz, text, "Quiz break?", 40);
    const Spot play{FromBottom(0, 24, {240, 96}),
                    Place({1, 0.5f}, {1, 0.5f}, {-64, 0}, {270, 100})};
    MenuButton(runtime, "Button_PlayQuereka", quiz, play, "Play quiz", kAsideTint,
               Call(manager, &PlayerManager::Button_PlayQuereka), 44);
    const Spot corner{Place({1, 0}, {1, 0.5f}, {-8, 0}, {70, 70}),
                      Place({1, 0}, {0.5f, 0.5f}, {-14, 14}, {76, 76})};
    SceneObject& close =
        MenuButton(runtime, "Button_CloseQuereka", quiz, corner, "×", kWhite, {}, 52);
    ObjectHandle banner = quiz.Handle();
    close.button->onClick = [manager, banner] {
        if (PlayerManager* target = manager.Get()) target->Button_CloseQuereka();
        if (SceneObject* shown = banner.Get()) shown->SetActive(false);
    };
}

void BuildMainScreen(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager,
                     PlayerManager& menu) {
    // Behind the creatures that wander over the menu; everything else is in front of them.
    SceneObject& backdrop = Backdrop(runtime, "Background", art::kMenuBackdropLight, &canvas);
    GiveLooks(backdrop, art::kMenuBackdropLight, art::kMenuBackdropDark);

    // On a plate of its own: the creatures wander under it, never across the letters.
    SceneObject& title = Heading(runtime, "Title", canvas,
                                 {Centred({0, -340}, {1120, 200}), Centred({0, -430}, {880, 180})},
                                 "SPIN BRAWL", 170);
    title.text->portraitFontSize = 140;
    OnPlate(title);
    Text(runtime, "Tagline", canvas,
         {Centred({0, -200}, {1160, 70}), Centred({0, -300}, {960, 70})},
         "One button each. Spin, walk, fire!", 48);
    for (const HeroInfo& info : kRoster) {
        const float x = -225.0f + 150 * IndexOf(info.hero);
        Picture(runtime, "Menu" + std::string(info.name), canvas,
                {Centred({x, -85}, {120, 120}), Centred({x, -185}, {120, 120})},
                HeroSprite(info.hero));
    }

    // The first button made is where the menu keys start.
    MenuButton(runtime, "PlayerChoice", canvas,
               {Centred({0, 85}, {620, 170}), Centred({0, -10}, {640, 170})}, "Play", kPlayTint,
               Call(manager, &PlayerManager::PlayerChoice), 84);
    const ButtonEntry row[] = {
        {"OnlineButton", "Online", &PlayerManager::OnlineButton},
        {"ShopButtonClicked", "Shop", &PlayerManager::ShopButtonClicked},
        {"OpenControlPanel", "Controls", &PlayerManager::OpenControlPanel},
        {"OpenScreditPanel", "Credits", &PlayerManager::OpenScreditPanel},
    };
    // One row of four lying down, two rows of two standing up.
    for (int i = 0; i < 4; ++i) {
        const ButtonEntry& entry = row[i];
        const Spot spot{
            Centred({-450.0f + 300 * i, 265}, {280, 120}),
            Centred({i % 2 == 0 ? -250.0f : 250.0f, i < 2 ? 165.0f : 305.0f}, {460, 120})};
        SceneObject& button = MenuButton(runtime, entry.name, canvas, spot, entry.caption,
                                         kChoiceTint, Call(manager, entry.handler));
        if (entry.handler == &PlayerManager::OnlineButton) menu.OnlineWalaButton = button.Handle();
    }
    BuildQuizBanner(runtime, canvas, manager);
    BuildSwitches(runtime, canvas);
}

void BuildControlPanel(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager,
                       PlayerManager& menu) {
    const Panel panel =
        MakePanel(runtime, canvas, "ControlPanel", "Controls", {1240, 900}, {1040, 1250});
    SceneObject& card = *panel.card;
    Text(runtime, "HowToPlay", card, {FromTop(0, 160, {1140, 56}), FromTop(0, 160, {860, 100})},
         "Hold to walk  ·  press to reverse the spin  ·  let go to fire", 38);
    // A seat is a hero and a key (and a corner, and a controller): one row per seat lying down;
    // standing up the controller goes on a second line.
    const char* corners[] = {"top left", "top right", "bottom left", "bottom right"};
    for (const HeroInfo& info : kRoster) {
        const int i = IndexOf(info.hero);
        const float wideY = 232.0f + 64 * i;
        const float tallY = 272.0f + 104 * i;
        const std::string n = std::to_string(i + 1);
        // The player's own on-screen button, as the arenas show it.
        Picture(runtime, "Swatch" + std::string(info.name), card,
                {FromTop(-540, wideY, {58, 58}), FromTop(-420, tallY + 4, {92, 92})},
                art::PlayerButton(info.hero));
        const auto cell = [&](const std::string& name, Vec2 wide, Vec2 tall, Vec2 wideSize,
                              float tallWidth, const std::string& text) -> TextLabel& {
            const Spot spot{Place({0.5f, 0}, {0, 0}, wide, wideSize),
                            Place({0.5f, 0}, {0, 0}, tall, {tallWidth, 50})};
            return *Text(runtime, name + n, card, spot, text, 38, false, TextAlign::Left).text;
        };
        cell("ControlHero", {-470, wideY}, {-300, tallY}, {180, 58}, 250, std::string(info.name))
            .bold = true;
        cell("ControlKey", {-280, wideY}, {-40, tallY}, {150, 58}, 170,
             "Key " + PlayerKeyName(runtime, info.hero))
            .bold = true;
        cell("ControlCorner", {-120, wideY}, {150, tallY}, {250, 58}, 330, corners[i]);
        cell("ControlPad", {140, wideY}, {-300, tallY + 50}, {440, 58}, 700,
             "Pad " + n + ", south button");
    }
    const struct {
        const char* name;
        const char* text;
    } notes[] = {
        // Fewer players take seats drawn at random; the first seconds of a match show whose.
        {"ControlSeats", "Fewer players? The heroes in play are drawn at random."},
        {"ControlTouch", "Touch or mouse: hold your corner's round button."},
        {"ControlMenu", "Menus: arrows, Tab, Enter and Space, or a pad."},
        {"ControlBack", "Esc or Back: leave a match; in the menu, quit."},
    };
    for (int i = 0; i < 4; ++i) {
        // Standing up the first note takes two lines of even length.
        const float tallWidth = i == 0 ? 760 : 940;
        Text(
            runtime, notes[i].name, card,
            {FromTop(0, 500.0f + 54 * i, {1140, 50}), FromTop(0, 700.0f + 90 * i, {tallWidth, 88})},
            notes[i].text, 34);
    }
    FootButton(runtime, "CloseControlPanel", card, "Close",
               Call(manager, &PlayerManager::CloseControlPanel));
    menu.ControlPanel = panel.root->Handle();
}

/// A panel with a few lines of text and its buttons at the foot.
ObjectHandle TextPanel(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager,
                       const std::string& name, const std::string& title, const std::string& text,
                       std::initializer_list<ButtonEntry> buttons) {
    const Panel panel = MakePanel(runtime, canvas, name, title, {1240, 840}, {1000, 940});
    Text(runtime, name + "Text", *panel.card,
         {Centred({0, -10}, {1160, 300}), Centred({0, -20}, {880, 480})}, text, 46);
    float x = buttons.size() > 1 ? -210 : 0;
    for (const ButtonEntry& button : buttons) {
        FootButton(runtime, button.name, *panel.card, button.caption, Call(manager, button.handler),
                   x);
        x += 420;
    }
    return panel.root->Handle();
}

void BuildInfoPanels(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager,
                     PlayerManager& menu) {
    menu.CreditsPanel = TextPanel(
        runtime, canvas, manager, "CreditsPanel", "Credits",
        "Spin Brawl, a party game for one screen.\nMade by the Spin Brawl team with SDL2, Box2D "
        "and nlohmann-json, set in League Spartan and DejaVu Sans.\nThanks for playing!",
        {{"closeCreditPanel", "Close", &PlayerManager::closeCreditPanel}});
    menu.NoticePanel =
        TextPanel(runtime, canvas, manager, "NoticePanel", "Online",
                  "Online play is not here yet.\nGather your friends around this screen instead!",
                  {{"closeNoticePanel", "OK", &PlayerManager::closeNoticePanel},
                   {"LoginButton", "Try again", &PlayerManager::LoginButton}});
}

/// Heights of the choice of the number of players, lying down and standing up; the mode panels
/// that open over it are taller.
constexpr float kChoiceHeight = 960;
constexpr float kChoiceTallHeight = 1000;

void BuildPlayerPanels(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager,
                       PlayerManager& menu) {
    const Panel choice = MakePanel(runtime, canvas, "PlayerChoicePanel", "How many players?",
                                   {1240, kChoiceHeight}, {1000, kChoiceTallHeight});
    const Handler counts[] = {&PlayerManager::ButtonOne, &PlayerManager::ButtonTwo,
                              &PlayerManager::ButtonThree, &PlayerManager::ButtonFour};
    const char* names[] = {"ButtonOne", "ButtonTwo", "ButtonThree", "ButtonFour"};
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const bool top = i < 2;
        MenuButton(runtime, names[i], *choice.card,
                   {Centred({280 * side, top ? -150.0f : 30.0f}, {520, 150}),
                    Centred({235 * side, top ? -250.0f : -80.0f}, {430, 150})},
                   PlayersCaption(i + 1), kPlayTint, Call(manager, counts[i]), 60);
    }
    // The switch for the seats nobody chooses; what it and the hint say follows its state.
    constexpr const char* kSeatsCaption = "Computer heroes in empty seats: ";
    SceneObject& seatsButton =
        MenuButton(runtime, "ComputerSeatsButton", *choice.card,
                   {Centred({0, 170}, {900, 100}), Centred({0, 75}, {880, 110})},
                   std::string(kSeatsCaption) + "OFF", kAsideTint, {}, 44);
    ComputerSeatsToggle& seats = seatsButton.Add<ComputerSeatsToggle>();
    seatsButton.button->onClick = [toggle = Ref<ComputerSeatsToggle>(&seats)] {
        if (ComputerSeatsToggle* target = toggle.Get()) target->Toggle();
    };
    seats.Wordings.push_back({seatsButton.Handle(), std::string(kSeatsCaption) + "OFF",
                              std::string(kSeatsCaption) + "ON"});
    SceneObject& hint = Text(runtime, "PlayerChoiceHint", *choice.card,
                             {Centred({0, 262}, {1100, 60}), Centred({0, 205}, {900, 110})},
                             "Playing alone? You take on Thanos.", 42);
    seats.Wordings.push_back(
        {hint.Handle(), hint.text->text, "The computer fills every seat nobody takes."});
    FootButton(runtime, "MainMenu", *choice.card, "Back", Call(manager, &PlayerManager::MainMenu));
    menu.PlayerChoicePanel = choice.root->Handle();

    // Each count's modes, in the order of the table: two to a row lying down, one under the
    // other standing up. They open over the player choice, which stays dimmed behind them.
    for (int players = 1; players <= 4; ++players) {
        std::vector<const ModeAction*> modes;
        for (const ModeAction& action : kModeActions)
            if (PlayersOf(action.name) == players) modes.push_back(&action);
        // The same order of kinds on every panel, whatever the table's.
        std::stable_sort(modes.begin(), modes.end(), [](const ModeAction* a, const ModeAction* b) {
            return RankOf(a->name) < RankOf(b->name);
        });
        const int count = static_cast<int>(modes.size());
        const int rows = (count + 1) / 2;
        // A button and its line under it: a row of two every `kWideStep` lying down, one every
        // `kTallStep` standing up.
        constexpr float kWideTop = 180;
        constexpr float kWideStep = 150;
        constexpr float kTallTop = 160;
        constexpr float kTallStep = 128;
        const float foot = kFootSize.y + kFootGap + 20;
        // At least as large as the choice of the number of players, which it covers.
        const Panel panel = MakePanel(
            runtime, canvas, "Panel" + std::string(kCountWords[players - 1]),
            PlayersCaption(players),
            {1240, std::max(kWideTop + kWideStep * rows + foot + 30, kChoiceHeight + 40)},
            {1000, std::max(kTallTop + kTallStep * count + foot, kChoiceTallHeight + 40)});
        for (int slot = 0; slot < count; ++slot) {
            const ModeAction& action = *modes[static_cast<std::size_t>(slot)];
            const bool alone = slot + 1 == count && slot % 2 == 0;
            const float x = alone ? 0 : (slot % 2 == 0 ? -280.0f : 280.0f);
            const float wideY = kWideTop + kWideStep * static_cast<float>(slot / 2);
            const float tallY = kTallTop + kTallStep * static_cast<float>(slot);
            SceneObject& button =
                MenuButton(runtime, std::string(action.name), *panel.card,
                           {FromTop(x, wideY, {520, 100}), FromTop(0, tallY, {720, 88})},
                           CaptionOf(action.name), kChoiceTint, [manager, &action] {
                               if (PlayerManager* target = manager.Get())
                                   target->ChooseMode(action);
                           });
            SceneObject& hint =
                Text(runtime, std::string(action.name) + "Hint", *panel.card,
                     {FromTop(x, wideY + 102, {560, 42}), FromTop(0, tallY + 90, {900, 36})},
                     HintOf(action.name), 34);
            // With the computer in the empty seats a mode plays as its four-hero form.
            const std::string_view four = FourHeroForm(action).name;
            if (CaptionOf(four) != button.text->text)
                seats.Wordings.push_back({button.Handle(), button.text->text, CaptionOf(four)});
            if (HintOf(four) != hint.text->text)
                seats.Wordings.push_back({hint.Handle(), hint.text->text, HintOf(four)});
        }
        FootButton(runtime, "MainMenu", *panel.card, "Main menu",
                   Call(manager, &PlayerManager::MainMenu));
        menu.*PlayerManager::kModePanels[static_cast<std::size_t>(players - 1)] =
            panel.root->Handle();
    }
}

/// The shop's measures on one canvas: items in columns, each a frame round its background's
/// picture, with the name and the badges on the picture and the two buttons under it.
struct ShopMetrics {
    Vec2 card;
    int columns;
    Vec2 item;
    Vec2 gap;
    float top;
    Vec2 preview;
    Vec2 button;
    /// The two badges' and the name's heights, and the widths of the "FREE" badge, the marker
    /// and the name.
    float badgeHeight;
    Vec2 badgeWidths;
    float nameWidth;
    /// Font sizes of the badges, the two buttons and the name.
    float badgeFont;
    float useFont;
    float videoFont;
    float nameFont;
};
// Three columns of two, on either canvas: narrow enough lying down for the card to pass beside
// the corner switches, short enough standing up to fit under them.
constexpr ShopMetrics kWideShop{.card = {1240, 960},
                                .columns = 3,
                                .item = {372, 300},
                                .gap = {28, 20},
                                .top = 156,
                                .preview = {340, 191},
                                .button = {160, 58},
                                .badgeHeight = 46,
                                .badgeWidths = {110, 176},
                                .nameWidth = 200,
                                .badgeFont = 34,
                                .useFont = 36,
                                .videoFont = 34,
                                .nameFont = 34};
constexpr ShopMetrics kTallShop{.card = {1040, 940},
                                .columns = 3,
                                .item = {310, 260},
                                .gap = {24, 20},
                                .top = 160,
                                .preview = {284, 160},
                                .button = {140, 52},
                                .badgeHeight = 40,
                                .badgeWidths = {96, 150},
                                .nameWidth = 170,
                                .badgeFont = 26,
                                .useFont = 32,
                                .videoFont = 30,
                                .nameFont = 28};

/// What the shop calls a background: its picture's name without the "Background" in front.
std::string TitleOf(const std::string& sprite) {
    constexpr std::string_view kPrefix = "Background";
    return sprite.starts_with(kPrefix) ? sprite.substr(kPrefix.size()) : sprite;
}

/// Where item `index` and its pieces go on one canvas.
struct ItemSpots {
    UiRect item, preview, unlock, use, marker, video, name;
};
ItemSpots ItemLayout(const ShopMetrics& m, std::size_t index) {
    const int column = static_cast<int>(index) % m.columns;
    const int row = static_cast<int>(index) / m.columns;
    const float x = (static_cast<float>(column) - (m.columns - 1) * 0.5f) * (m.item.x + m.gap.x);
    const float y = m.top + static_cast<float>(row) * (m.item.y + m.gap.y);
    const float inset = (m.item.x - m.preview.x) / 2;
    const float buttonX = m.button.x / 2 + 6;
    return {
        FromTop(x, y, m.item),
        FromTop(0, inset, m.preview),
        Place({0, 0}, {0, 0}, {inset + 10, inset + 10}, {m.badgeWidths.x, m.badgeHeight}),
        FromBottom(-buttonX, 16, m.button),
        Place({1, 0}, {1, 0}, {-inset - 10, inset + 10}, {m.badgeWidths.y, m.badgeHeight}),
        FromBottom(buttonX, 16, m.button),
        Place({0, 0}, {0, 1}, {inset + 10, inset + m.preview.y - 10}, {m.nameWidth, m.badgeHeight}),
    };
}

/// Sizes `label`'s text by a font of the shop's measures on either canvas.
void ShopFont(SceneObject& label, float ShopMetrics::*font) {
    label.text->fontSize = kWideShop.*font;
    label.text->portraitFontSize = kTallShop.*font;
}

/// One item panel. Its children 0, 1 and 3 are fixed: the picture, the unlock control and the
/// marker; the buttons and the name come after. Its frame keeps the shop's marking in both
/// looks.
void ShopItem(Runtime& runtime, SceneObject& card, Ref<BGStore> store, std::size_t index,
              const std::string& background) {
    const std::string n = std::to_string(index + 1);
    const ItemSpots wide = ItemLayout(kWideShop, index);
    const ItemSpots tall = ItemLayout(kTallShop, index);
    SceneObject& item = runtime.CreateObject("BGItem" + n, &card);
    Lay(item, {wide.item, tall.item});
    item.image = Image{art::kSelectionFrame, kItemFrame};
    item.image->sliceBorder = art::kSelectionFrameBorder;
    item.image->catchesClicks = false;
    KeepInBothLooks(item);

    Picture(runtime, "BGPreview" + n, item, {wide.preview, tall.preview}, background);
    // Every background is free for now; the badge stands where a lock would.
    ShopFont(
        Badge(runtime, "BGUnlock" + n, item, {wide.unlock, tall.unlock}, "FREE", kAsideTint, 0),
        &ShopMetrics::badgeFont);

    const auto handler = [store](void (BGStore::*operation)()) {
        return [store, operation] {
            if (BGStore* target = store.Get()) (target->*operation)();
        };
    };
    ShopFont(MenuButton(runtime, "UseBG" + n, item, {wide.use, tall.use}, "Use", kPlayTint,
                        handler(&BGStore::USeButtonForBGClicked)),
             &ShopMetrics::useFont);
    SceneObject& marker =
        Badge(runtime, "BGInUse" + n, item, {wide.marker, tall.marker}, "✓ IN USE", kChosenTint, 0);
    ShopFont(marker, &ShopMetrics::badgeFont);
    marker.SetActive(false);
    SceneObject& video = MenuButton(runtime, "WatchVideo" + n, item, {wide.video, tall.video},
                                    "▶ Video", kAsideTint, handler(&BGStore::WatchVideoButton));
    ShopFont(video, &ShopMetrics::videoFont);
    // The display face has neither the tick nor the play sign.
    marker.text->display = false;
    video.text->display = false;
    SceneObject& name =
        Heading(runtime, "BGName" + n, item, {wide.name, tall.name}, TitleOf(background), 0);
    ShopFont(name, &ShopMetrics::nameFont);
    OnPlate(name);
}

ObjectHandle BuildShopPanel(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager,
                            BGStore& store) {
    const Panel panel =
        MakePanel(runtime, canvas, "ShopPanel", "Backgrounds", kWideShop.card, kTallShop.card);
    const std::vector<std::string> backgrounds = art::ShopBackgrounds();
    for (std::size_t i = 0; i < backgrounds.size(); ++i)
        ShopItem(runtime, *panel.card, Ref<BGStore>(&store), i, backgrounds[i]);
    FootButton(runtime, "BackShopButtonClicked", *panel.card, "Back",
               Call(manager, &PlayerManager::BackShopButtonClicked));
    return panel.root->Handle();
}

/// The creatures of the menu, in the world between the backdrop and the buttons: insects
/// wandering (one leaves a trail), and a spider on its thread at the left edge.
void BuildCreatures(Runtime& runtime) {
    const auto body = [](SceneObject& object, float radius) {
        // Kinematic triggers: moved by their velocity, never pushed, touching nothing.
        object.AddBody(CircleTrigger(BodyKind::Kinematic, radius));
    };
    const char* insects[] = {art::kInsectLadybird, art::kInsectBeetle, art::kInsectBeetle};
    for (std::size_t i = 0; i < std::size(insects); ++i) {
        SceneObject& insect = runtime.CreateObject("Bug" + std::to_string(i + 1));
        insect.sprite = SpriteDrawing{insects[i], kWhite, {0.7f, 0.7f}, 5};
        body(insect, 0.3f);
        insect.Add<MainMenuBugs>();
        if (i != 0) continue;
        SceneObject& joint = runtime.CreateObject("TrailJoint");
        DrawLineScript& trail = insect.Add<DrawLineScript>();
        trail.JointPosition = joint.Handle();
        trail.LinePrefab =
            Template{"Trail", [](SceneObject& line) {
                         line.line = Line{{{}, {}}, 0.05f, {1, 0.55f, 0.2f, 0.6f}, 4};
                     }};
    }

    const float x = 0.8f - runtime.VisibleHalfWidth();
    SceneObject& spider = runtime.CreateObject("Spider");
    spider.SetPosition({x, 1.5f, 0});
    spider.sprite = SpriteDrawing{art::kSpider, kWhite, {0.9f, 0.9f}, 6};
    body(spider, 0.35f);
    spider.Add<SpiderMainMenuScript>();
    // Fixed above the top edge, so the thread comes down from outside the screen.
    SceneObject& joint = runtime.CreateObject("SpiderJoint");
    joint.SetPosition({x, runtime.MainCamera().orthographicHalfHeight + 0.5f, 0});
    SceneObject& thread = runtime.CreateObject("SpiderThread");
    thread.line = Line{{{}, {}}, art::kThreadWidth, art::kThreadColour, 5};
    MakdiKaJhala& silk = thread.Add<MakdiKaJhala>();
    silk.Spider = spider.Handle();
    silk.JointPosition = joint.Handle();
}

/// Covers everything, touches and keys included, from the start of a load until the next scene
/// replaces the menu: a plain screen of the look's white or dark grey with a card on it.
void BuildLoadingScreen(Runtime& runtime, SceneObject& canvas, LevelLoaderMainMenu& loader) {
    SceneObject& screen = runtime.CreateObject("LoadingScreen", &canvas);
    screen.ui = kFullScreen;
    screen.image = Image{"", kWhite};
    screen.image->takesKeys = true;
    SceneObject& card = runtime.CreateObject("LoadingCard", &screen);
    Lay(card, {Centred({0, 0}, {1200, 600}), Centred({0, 0}, {1000, 640})});
    FramePanel(card);
    Heading(runtime, "LoadingTitle", card,
            {FromTop(0, 50, {1000, 110}), FromTop(0, 50, {900, 110})}, "SPIN BRAWL", 90);
    for (const HeroInfo& info : kRoster) {
        const float x = -225.0f + 150 * IndexOf(info.hero);
        Picture(runtime, "Loading" + std::string(info.name), card,
                {FromTop(x, 185, {110, 110}), FromTop(x, 185, {110, 110})}, HeroSprite(info.hero));
    }
    Heading(runtime, "LoadingText", card, {FromTop(0, 330, {1000, 80}), FromTop(0, 330, {900, 80})},
            "Loading…", 60);
    SceneObject& bar = runtime.CreateObject("LoadingSlider", &card);
    Lay(bar, {FromTop(0, 450, {900, 48}), FromTop(0, 460, {800, 48})});
    bar.slider = Slider{};
    bar.slider->fill = kLoadingFill;
    screen.SetActive(false);
    loader.LoadingScreen = screen.Handle();
    loader.slider = bar.Handle();
}

}  // namespace

void BuildMainMenu(Runtime& runtime) {
    runtime.CreateObject("Quit").Add<Quit>();
    PlayerManager& menu = runtime.CreateObject("PlayerManager").Add<PlayerManager>();
    const Ref<PlayerManager> manager(&menu);
    SceneObject& sounds = runtime.CreateObject("MenuSoundManager");
    SceneObject& click = runtime.CreateObject("ButtonFX", &sounds);
    click.sound.emplace(runtime.Sound(), sound::kMenuClick);
    sounds.Add<MenuSoundManager>().ButtonFX = click.Handle();
    LevelLoaderMainMenu& loader =
        runtime.CreateObject("LevelLoaderMainMenu").Add<LevelLoaderMainMenu>();

    SceneObject& shop = runtime.CreateObject("BGStore");
    BGStore& store = shop.Add<BGStore>();
    runtime.CreateObject("BGStoreForButton").Add<BGStoreForButton>();

    // The whole interface below one root, so the stored look applies to all of it. Drawn in
    // this order: the main screen, then the panels over it, the loading screen last.
    SceneObject& canvas = MakeInterfaceRoot(runtime);
    BuildMainScreen(runtime, canvas, manager, menu);
    BuildControlPanel(runtime, canvas, manager, menu);
    BuildInfoPanels(runtime, canvas, manager, menu);
    menu.ShopPanel = BuildShopPanel(runtime, canvas, manager, store);
    BuildPlayerPanels(runtime, canvas, manager, menu);
    BuildLoadingScreen(runtime, canvas, loader);
    BuildCreatures(runtime);
}

}  // namespace sb
