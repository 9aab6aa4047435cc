#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/alpha_button.h"
#include "frontend/bg_store.h"
#include "frontend/bg_store_for_button.h"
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
#include "scenes/menu_art.h"
#include "scenes/scene_list.h"
#include "scenes/theme_kit.h"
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
Panel MakePanel(Runtime& runtime, SceneObject& canvas, const std::string& name,
                const std::string& title, Vec2 cardSize = kCardSize) {
    SceneObject& root = runtime.CreateObject(name, &canvas);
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

void BuildMainScreen(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager,
                     PlayerManager& menu) {
    // Behind the creatures that wander over the menu; everything else is in front of them.
    SceneObject& backdrop = Backdrop(runtime, "Background", kMenuBackgroundSprite, &canvas);
    GiveLooks(backdrop, kMenuBackgroundSprite, kMenuBackgroundDarkSprite);

    Label(runtime, "Title", &canvas, Centred({0, -340}, {1500, 200}), "SPIN BRAWL", 150, kInk);
    SceneObject& tagline = Label(runtime, "Tagline", &canvas, Centred({0, -215}, {1400, 70}),
                                 "One button each. Spin, walk, fire!", 46, kInk);
    tagline.text->bold = false;
    for (const HeroInfo& info : kRoster) {
        SceneObject& hero = runtime.CreateObject("Menu" + std::string(info.name), &canvas);
        hero.ui = Centred({-225.0f + 150 * IndexOf(info.hero), -90}, {110, 110});
        hero.image = Image{HeroSprite(info.hero), kWhite};
        hero.image->catchesClicks = false;
        KeepInBothLooks(hero);
    }

    // The first button made is where the menu keys start.
    MenuButton(runtime, "PlayerChoice", &canvas, Centred({0, 90}, {600, 160}), "Play", kOrange,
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
            MenuButton(runtime, entry.name, &canvas, Centred({x, 280}, {350, 115}), entry.caption,
                       kBlue, Call(manager, entry.handler), 44);
        if (entry.handler == &PlayerManager::OnlineButton) menu.OnlineWalaButton = button.Handle();
        x += 380;
    }

    // The quiz banner closes itself; its handler only clicks.
    SceneObject& quiz = runtime.CreateObject("QuizBanner", &canvas);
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
    SceneObject& mute = runtime.CreateObject("MutePressed", &canvas);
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

    // The look toggle beside it: its picture shows the look in use.
    SceneObject& look = runtime.CreateObject("ToggleUIMode", &canvas);
    look.ui = Place({1, 0}, {1, 0}, {-190, 30}, {130, 130});
    look.image = Image{art::kIconLightLook, kWhite};
    // The icons are drawn in their own colours for either look.
    KeepInBothLooks(look);
    look.Add<AlphaButton>();
    UIController& toggle = look.Add<UIController>();
    toggle.UIModeImages = {art::kIconDarkLook, art::kIconLightLook};
    look.button = Button{[controller = Ref<UIController>(&toggle)] {
        if (UIController* target = controller.Get()) target->ToggleUIMode();
    }};
}

void BuildControlPanel(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager,
                       PlayerManager& menu) {
    const Panel panel = MakePanel(runtime, canvas, "ControlPanel", "Controls", {1600, 940});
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
        KeepInBothLooks(swatch);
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
ObjectHandle TextPanel(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager,
                       const std::string& name, const std::string& title, const std::string& text,
                       std::initializer_list<ButtonEntry> buttons) {
    const Panel panel = MakePanel(runtime, canvas, name, title, {1300, 700});
    BodyText(runtime, name + "Text", *panel.card, Centred({0, -20}, {1100, 300}), text, 44);
    float x = buttons.size() > 1 ? -200 : 0;
    for (const ButtonEntry& button : buttons) {
        FootButton(runtime, button.name, *panel.card, button.caption, Call(manager, button.handler),
                   x);
        x += 400;
    }
    return panel.root->Handle();
}

void BuildInfoPanels(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager,
                     PlayerManager& menu) {
    menu.CreditsPanel = TextPanel(
        runtime, canvas, manager, "CreditsPanel", "Credits",
        "Spin Brawl, a party game for one screen.\nMade by the Spin Brawl team with SDL2, "
        "Box2D, nlohmann-json and the DejaVu fonts.\nThanks for playing!",
        {{"closeCreditPanel", "Close", &PlayerManager::closeCreditPanel}});
    menu.NoticePanel =
        TextPanel(runtime, canvas, manager, "NoticePanel", "Online",
                  "Online play is not here yet.\nGather your friends around this screen instead!",
                  {{"closeNoticePanel", "OK", &PlayerManager::closeNoticePanel},
                   {"LoginButton", "Try again", &PlayerManager::LoginButton}});
}

void BuildPlayerPanels(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager,
                       PlayerManager& menu) {
    const Panel choice = MakePanel(runtime, canvas, "PlayerChoicePanel", "How many players?");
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
        const Panel panel =
            MakePanel(runtime, canvas, "Panel" + std::string(kCountWords[players - 1]),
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

// The shop's items: three to a row, each a frame around its background's picture with the
// name, the use and watch-video buttons and, while chosen, the marker.
constexpr Vec2 kShopCardSize{1640, 1060};
constexpr Vec2 kItemSize{480, 340};
constexpr Vec2 kPreviewSize{440, 248};
/// The frame of an item before any choice; the shop marks chosen ones green, earlier ones red.
constexpr Color kItemFrame = kWhite;

/// One item panel. Its children 0, 1 and 3 are fixed: the picture, the unlock control and the
/// marker; the buttons and the name come after.
/// What the shop calls a background: its picture's name without the "Background" in front.
std::string TitleOf(const std::string& sprite) {
    constexpr std::string_view kPrefix = "Background";
    return sprite.starts_with(kPrefix) ? sprite.substr(kPrefix.size()) : sprite;
}

void ShopItem(Runtime& runtime, SceneObject& card, Ref<BGStore> store, std::size_t index,
              const std::string& background) {
    const std::string n = std::to_string(index + 1);
    const float x = (static_cast<float>(index % 3) - 1) * (kItemSize.x + 40);
    const float y = 165 + static_cast<float>(index / 3) * (kItemSize.y + 20);
    SceneObject& item = runtime.CreateObject("BGItem" + n, &card);
    item.ui = Place({0.5f, 0}, {0.5f, 0}, {x, y}, kItemSize);
    item.image = Image{kMenuCardSprite, kItemFrame};
    item.image->catchesClicks = false;

    SceneObject& preview = runtime.CreateObject("BGPreview" + n, &item);
    preview.ui = Place({0.5f, 0}, {0.5f, 0}, {0, 18}, kPreviewSize);
    preview.image = Image{background, kWhite};
    preview.image->catchesClicks = false;
    KeepInBothLooks(preview);

    // Every background is free for now; the badge stands where a lock would.
    SceneObject& unlock = Label(runtime, "BGUnlock" + n, &item,
                                Place({0, 0}, {0, 0}, {32, 30}, {112, 46}), "FREE", 28, kWhite);
    unlock.image = Image{kMenuButtonSprite, kTeal};
    unlock.image->catchesClicks = false;

    const auto handler = [store](void (BGStore::*operation)()) {
        return [store, operation] {
            if (BGStore* target = store.Get()) (target->*operation)();
        };
    };
    MenuButton(runtime, "UseBG" + n, &item, Place({0.5f, 1}, {0.5f, 1}, {-112, -12}, {210, 62}),
               "Use", kOrange, handler(&BGStore::USeButtonForBGClicked), 36);

    SceneObject& marker = Label(runtime, "BGInUse" + n, &item,
                                Place({1, 0}, {1, 0}, {-32, 30}, {170, 46}), "✓ IN USE", 28, kInk);
    marker.image = Image{kMenuButtonSprite, kWhite};
    marker.image->catchesClicks = false;
    marker.SetActive(false);

    MenuButton(runtime, "WatchVideo" + n, &item, Place({0.5f, 1}, {0.5f, 1}, {112, -12}, {210, 62}),
               "▶ Video", kTeal, handler(&BGStore::WatchVideoButton), 34);
    SceneObject& name =
        Label(runtime, "BGName" + n, &item, Place({0, 0}, {0, 1}, {32, 252}, {200, 50}),
              TitleOf(background), 32, kInk);
    name.image = Image{kMenuButtonSprite, kWhite};
    name.image->catchesClicks = false;
}

ObjectHandle BuildShopPanel(Runtime& runtime, SceneObject& canvas, Ref<PlayerManager> manager,
                            BGStore& store) {
    const Panel panel = MakePanel(runtime, canvas, "ShopPanel", "Backgrounds", kShopCardSize);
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
        BodyDef def;
        def.kind = BodyKind::Kinematic;
        def.collider.shape = ColliderShape::Circle;
        def.collider.radius = radius;
        def.collider.trigger = true;
        object.AddBody(def);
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
/// replaces the menu.
void BuildLoadingScreen(Runtime& runtime, SceneObject& canvas, LevelLoaderMainMenu& loader) {
    SceneObject& screen = runtime.CreateObject("LoadingScreen", &canvas);
    screen.ui = kFullScreen;
    screen.image = Image{kMenuBackgroundSprite, kWhite};
    GiveLooks(screen, kMenuBackgroundSprite, kMenuBackgroundDarkSprite);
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
