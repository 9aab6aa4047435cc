#include "scenes/arena_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "arena/arena_effects.h"
#include "arena/button_cross_script.h"
#include "arena/computer_players.h"
#include "arena/hero_movement.h"
#include "arena/hero_projectile.h"
#include "arena/kill_ledger.h"
#include "arena/thanos_movement.h"
#include "arena/thanos_script_smart.h"
#include "frontend/bg_changer_shop_manager.h"
#include "frontend/game_manager.h"
#include "frontend/match_cues.h"
#include "frontend/prefs_holder.h"
#include "frontend/quit.h"
#include "frontend/whos_who.h"
#include "galaxian/pscript.h"
#include "platform/runtime.h"
#include "platform/stack_layout.h"
#include "scenes/arena_art.h"
#include "scenes/enemy_art.h"
#include "scenes/enemy_kit.h"
#include "scenes/game_art.h"
#include "scenes/game_sounds.h"
#include "scenes/tally_row.h"
#include "scenes/theme_kit.h"
#include "scenes/ui_builders.h"
#include "settings/match_preferences.h"
#include "settings/preference_keys.h"
#include "sounds/sound_manager.h"

namespace sb {

namespace {

// The light look: labels stand on white plates in ink or in a deep shade of their hero's
// colour, so they read over any background the shop offers. The dark look swaps each plate to
// the dark grey and each text to white.
constexpr Color kWhite{1, 1, 1, 1};
/// Text on light buttons and on the plates.
constexpr Color kInk{0.08f, 0.08f, 0.1f, 1};
constexpr Color kCaption{0.38f, 0.38f, 0.44f, 1};
/// Opaque: nothing of the arena may show through the result.
constexpr Color kPanelColour = kWhite;

// The screen layout, in reference pixels. Landscape: at least 1920 x 1080 of them are visible
// at every shape; portrait (the UI turns with the screen) at least 1080 x 1440, so there each
// side's corner block and the clock between them fit in 1080.
struct StatRow {
    float top;
    float height;
    float fontSize;
};
/// One player's corner: the round button and, beside it towards the middle, a column with the
/// hero's name and key, then what the numbers count and the numbers.
struct CornerMetrics {
    float edge;
    float pad;  // the button's diameter
    float gap;
    float column;
    StatRow name;
    StatRow scoreCaption;
    StatRow scoreNumber;
    StatRow ammoCaption;
    StatRow ammoNumber;
};
constexpr CornerMetrics kLandscape{
    24, 228, 16, 250, {0, 44, 38}, {48, 32, 28}, {80, 76, 72}, {158, 32, 28}, {190, 50, 46}};
constexpr CornerMetrics kPortrait{
    20, 176, 10, 186, {0, 32, 26}, {32, 26, 24}, {58, 56, 52}, {114, 26, 24}, {140, 36, 32}};
constexpr float kEdge = 24;
constexpr Vec2 kHomeSize{240, 80};

// The result panel: one column of lines, each row a hero's picture and name, then the rule's
// label with its colour word in one column and, from the colon on, its numbers in the next.
constexpr float kRowWidth = 1000;
constexpr float kRowHeight = 58;
constexpr float kRowFont = 46;
constexpr float kRowName = 74;     // where the name starts
constexpr float kRowRule = 360;    // where the rule's label starts
constexpr float kRowColumn = 190;  // its colon, from its start
constexpr float kColonWidth = 34;  // ": " in the display face at kRowFont
// A winner's line of the result panel.
constexpr float kWinnerWidth = 760;
constexpr float kWinnerHeight = 74;
constexpr float kWinnerFont = 60;

/// Each player's corner and the hero's start, in roster order: Thor top left, Captain top
/// right, Hulk bottom left, Iron bottom right. Each faces roughly towards the middle.
struct Seat {
    float sideX;  // -1 left, +1 right
    float sideY;  // +1 top, -1 bottom (world up)
    float angle;
};
constexpr Seat kSeats[] = {{-1, 1, -120}, {1, 1, 120}, {-1, -1, -60}, {1, -1, 60}};
/// A hero's picture, world units: a little wider than its collider, for the arms and the gear.
constexpr float kHeroSize = 1.25f;

/// The heroes start as near as they can to this fraction of the way from the centre to their
/// corner of the area they are kept in.
constexpr float kStartReach = 0.55f;
/// Spacing of the places tried for a start, world units.
constexpr float kStartSearchStep = 0.1f;
/// Room kept between a starting hero and any label, world units.
constexpr float kStartClearance = 0.35f;
/// How far from the ideal point a start is looked for, world units: more than any landscape or
/// portrait screen's whole quarter, so only freak shapes (16384 x 1) are cut down to a window,
/// whose search would otherwise grow with the screen's width.
constexpr float kStartSearchReach = 12;

/// The button of a player's corner, hugging the corner.
UiRect PadRect(const Seat& seat, const CornerMetrics& m) {
    const float anchorX = seat.sideX < 0 ? 0.0f : 1.0f;
    const float anchorY = seat.sideY > 0 ? 0.0f : 1.0f;
    return Place({anchorX, anchorY}, {anchorX, anchorY},
                 {-seat.sideX * m.edge, seat.sideY * m.edge}, {m.pad, m.pad});
}

/// A row of the column beside the button, on the side towards the middle; `top` is measured
/// from the button's top.
UiRect StatRect(const Seat& seat, const CornerMetrics& m, const StatRow& row) {
    const float besideX = seat.sideX < 0 ? 1.0f : 0.0f;
    return Place({besideX, 0}, {1 - besideX, 0}, {-seat.sideX * m.gap, row.top},
                 {m.column, row.height});
}

/// The whole column beside the button, from the name to the ammunition.
StatRow ColumnRow(const CornerMetrics& m) {
    return {0, m.ammoNumber.top + m.ammoNumber.height, 0};
}

/// A row of the column inside the plate that spans it.
UiRect PlateRow(const CornerMetrics& m, const StatRow& row) {
    return Place({0.5f, 0}, {0.5f, 0}, {0, row.top}, {m.column, row.height});
}

/// Lays `object` out by `row` of the corner column's plate in both orientations.
void PlaceStat(SceneObject& object, StatRow CornerMetrics::*row) {
    object.ui = PlateRow(kLandscape, kLandscape.*row);
    object.portraitUi = PlateRow(kPortrait, kPortrait.*row);
    object.text->fontSize = (kLandscape.*row).fontSize;
    object.text->portraitFontSize = (kPortrait.*row).fontSize;
}

SceneObject& Caption(Runtime& runtime, const std::string& name, SceneObject* parent, UiRect rect,
                     const std::string& text, float fontSize, Color colour) {
    SceneObject& caption = Label(runtime, name, parent, rect, text, fontSize, colour);
    caption.text->bold = false;
    caption.text->display = true;
    return caption;
}

/// A text in `hue`'s deep shade on the light look's plates and its light one on the dark look's.
void InHue(SceneObject& label, Color hue) {
    KeepHueInBothLooks(label, hue, OnPlateShade(hue));
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

SceneObject& MakeHero(Runtime& runtime, Hero which) {
    const HeroInfo& info = Info(which);
    SceneObject& hero = runtime.CreateObject(std::string(info.name));
    hero.tag = std::string(info.heroTag);
    hero.sprite = art::HeroDrawing(which, {kHeroSize, kHeroSize}, 1);
    hero.animation.SetBool(std::string(info.animationFlag), false);
    hero.AddBody(CircleTrigger(BodyKind::Kinematic, ArenaField::kHeroRadius));
    AddSteering(hero, which);
    // A hero who walks off the screen can be neither seen nor aimed.
    hero.Add<Pscript>();
    return hero;
}

void PlaceHero(SceneObject& hero, Hero which, Vec2 start) {
    const float angle = kSeats[IndexOf(which)].angle;
    hero.SetPosition({start.x, start.y, 0});
    hero.SetRotation(angle);
    hero.Get<HeroMovement>()->RotateAngle = angle;
}

Template ProjectileTemplate(Hero owner) {
    const HeroInfo& info = Info(owner);
    return Template{
        "Bullet" + std::string(info.name), [owner](SceneObject& projectile) {
            projectile.tag = std::string(Info(owner).projectileTag);
            projectile.sprite = SpriteDrawing{art::Projectile(owner), kWhite, {0.32f, 0.48f}, 2};
            // Shots leave unturned; the picture points where they fly, with a short streak.
            projectile.sprite->facesMotion = true;
            projectile.sprite->trailCount = 4;
            projectile.sprite->trailSeconds = 0.1f;
            // Every shot in a glow of its hero's colour, so each reads as well as the fireball.
            SceneObject& glow = projectile.Game().CreateObject("ShotGlow", &projectile);
            const Color colour = HeroColour(owner);
            glow.sprite =
                SpriteDrawing{art::kSpark, {colour.r, colour.g, colour.b, 0.8f}, {0.95f, 0.95f}, 1};
            BodyDef body = CircleTrigger(BodyKind::Dynamic, 0.15f);
            body.bullet = true;
            projectile.AddBody(body);
            AddProjectileRule(projectile, owner);
        }};
}

/// A slot of the sound holder: named as the slot, playing the game's clip of that name.
SceneObject& SoundSlot(Runtime& runtime, const std::string& name, SceneObject& holder) {
    SceneObject& slot = runtime.CreateObject(name, &holder);
    slot.sound.emplace(runtime.Sound(), name);
    return slot;
}

/// One player's corner: the button with the hero's name and key, and beside it the two
/// numbers, each under a word that says what it counts. The numbers belong to the button, so
/// they go with it when the hero sits out.
struct CornerPieces {
    SceneObject* button = nullptr;
    SceneObject* label = nullptr;
    SceneObject* points = nullptr;
    SceneObject* ammunition = nullptr;
};

CornerPieces MakeCorner(Runtime& runtime, SceneObject& canvas, Hero hero, ArenaKind kind) {
    const HeroInfo& info = Info(hero);
    const Seat& seat = kSeats[IndexOf(hero)];
    const Color colour = OnPlateShade(HeroColour(hero));
    const std::string name(info.name);
    CornerPieces corner;
    SceneObject& button = runtime.CreateObject(name + "Button", &canvas);
    button.ui = PadRect(seat, kLandscape);
    button.portraitUi = PadRect(seat, kPortrait);
    // Round: the corners outside the disc do not take touches. Drawn for either look.
    button.image = Image{art::PlayerButton(hero), kWhite, 0.1f};
    KeepInBothLooks(button);
    button.touchButton = TouchButton{std::string(info.button)};
    corner.button = &button;

    // The column beside the button stands on a plate of its own.
    SceneObject& plate = runtime.CreateObject(name + "StatsPlate", &button);
    plate.ui = StatRect(seat, kLandscape, ColumnRow(kLandscape));
    plate.portraitUi = StatRect(seat, kPortrait, ColumnRow(kPortrait));
    OnPlate(plate);
    // Named after the virtual button it presses; the key as the keyboard in use labels it.
    SceneObject& label = Label(runtime, std::string(info.button) + "Label", &plate, {},
                               Upper(info.name) + "  " + PlayerKeyName(runtime, hero), 0, colour);
    label.text->display = true;
    PlaceStat(label, &CornerMetrics::name);
    corner.label = &label;
    SceneObject& scoreCaption = Caption(runtime, name + "PointCaption", &plate, {},
                                        kind == ArenaKind::Capture ? "BASES" : "POINTS", 0, colour);
    PlaceStat(scoreCaption, &CornerMetrics::scoreCaption);
    corner.points = &Label(runtime, name + "PointText", &plate, {}, "0", 0, colour);
    corner.points->text->display = true;
    PlaceStat(*corner.points, &CornerMetrics::scoreNumber);
    SceneObject& ammoCaption =
        Caption(runtime, name + "AmmoCaption", &plate, {}, "AMMO", 0, colour);
    PlaceStat(ammoCaption, &CornerMetrics::ammoCaption);
    corner.ammunition = &Label(runtime, name + "LeftBulletText", &plate, {}, "5", 0, colour);
    corner.ammunition->text->display = true;
    PlaceStat(*corner.ammunition, &CornerMetrics::ammoNumber);
    for (SceneObject* text :
         {&label, &scoreCaption, corner.points, &ammoCaption, corner.ammunition})
        InHue(*text, HeroColour(hero));
    return corner;
}

/// Adds the world rectangles of `object` and its UI children to `field.covered`.
void Cover(ArenaField& field, const Runtime& runtime, const SceneObject& object) {
    if (object.ui) {
        const Rect pixels = runtime.Ui().ScreenRect(object);
        const Vec2 a = runtime.MainCamera().ScreenToWorld(pixels.min, runtime.ScreenSize());
        const Vec2 b = runtime.MainCamera().ScreenToWorld(pixels.max, runtime.ScreenSize());
        field.covered.push_back(
            {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}});
    }
    for (const SceneObject* child : object.Children()) Cover(field, runtime, *child);
}

bool DiscMeetsRect(Vec2 centre, float radius, const Rect& rect) {
    const float x = std::clamp(centre.x, rect.min.x, rect.max.x);
    const float y = std::clamp(centre.y, rect.min.y, rect.max.y);
    return std::hypot(centre.x - x, centre.y - y) < radius;
}

bool ClearOfCover(const ArenaField& field, Vec2 centre, float radius) {
    return std::none_of(field.covered.begin(), field.covered.end(),
                        [&](const Rect& rect) { return DiscMeetsRect(centre, radius, rect); });
}

/// Each hero's start: the place nearest to a point towards its player's corner that stands
/// clear of every label and of the obstacles (`obstacles`, world rectangles), or failing that
/// of the labels alone. Each hero stays in its own quarter of the screen, so no two can meet.
void ChooseStarts(ArenaField& field, const std::vector<Rect>& obstacles) {
    const float limitX = std::max(field.halfWidth - ArenaField::kEdgeMargin, 0.0f);
    const float limitY = std::max(field.halfHeight - ArenaField::kEdgeMargin, 0.0f);
    const float fromAxis = ArenaField::kHeroRadius + kStartSearchStep;
    const auto clearOfObstacles = [&](Vec2 at) {
        return std::none_of(obstacles.begin(), obstacles.end(), [&](const Rect& obstacle) {
            return DiscMeetsRect(at, ArenaField::kHeroRadius + kStartSearchStep, obstacle);
        });
    };
    for (const Hero hero : kHeroes) {
        const Seat& seat = kSeats[IndexOf(hero)];
        const Vec2 ideal{seat.sideX * limitX * kStartReach, seat.sideY * limitY * kStartReach};
        // Ranked: clear of everything, clear of the labels, and (a tiny window) the ideal point.
        Vec2 start = ideal;
        int rank = 0;
        float nearest = std::numeric_limits<float>::infinity();
        const float lowX = std::max(fromAxis, std::abs(ideal.x) - kStartSearchReach);
        const float highX = std::min(limitX, std::abs(ideal.x) + kStartSearchReach);
        const float lowY = std::max(fromAxis, std::abs(ideal.y) - kStartSearchReach);
        const float highY = std::min(limitY, std::abs(ideal.y) + kStartSearchReach);
        for (float x = lowX; x <= highX; x += kStartSearchStep) {
            for (float y = lowY; y <= highY; y += kStartSearchStep) {
                const Vec2 candidate{seat.sideX * x, seat.sideY * y};
                if (!ClearOfCover(field, candidate, ArenaField::kHeroRadius + kStartClearance))
                    continue;
                const int candidateRank = clearOfObstacles(candidate) ? 2 : 1;
                const float distance = std::hypot(candidate.x - ideal.x, candidate.y - ideal.y);
                if (candidateRank < rank || (candidateRank == rank && distance >= nearest))
                    continue;
                rank = candidateRank;
                nearest = distance;
                start = candidate;
            }
        }
        field.starts[IndexOf(hero)] = start;
    }
}

struct ResultPieces {
    SceneObject* panel = nullptr;
    SceneObject* content = nullptr;
    SceneObject* thanosWins = nullptr;
    std::array<SceneObject*, 4> winners{};
    std::array<SceneObject*, 4> rows{};
    std::array<SceneObject*, 4> results{};
};

/// A picture of the result panel that keeps its colours in both looks and takes no touches.
SceneObject& PanelPicture(Runtime& runtime, const std::string& name, SceneObject& parent,
                          UiRect rect, const std::string& sprite, Color colour) {
    SceneObject& picture = runtime.CreateObject(name, &parent);
    picture.ui = rect;
    picture.image = Image{sprite, colour};
    picture.image->catchesClicks = false;
    KeepInBothLooks(picture);
    return picture;
}

/// A winner's line: the picture and "NAME WINS" in the winner's colour, so who won reads at a
/// glance; the lines of a tie stand under each other with their pictures in one column.
SceneObject& WinnerLine(Runtime& runtime, const std::string& name, SceneObject& content,
                        const std::string& picture, const std::string& text, Color colour) {
    SceneObject& line = runtime.CreateObject(name, &content);
    line.ui = Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {kWinnerWidth, kWinnerHeight});
    // The picture stands in a glow of the winner's colour.
    SceneObject& glow =
        PanelPicture(runtime, name + "Glow", line,
                     Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {kWinnerHeight, kWinnerHeight}),
                     art::kSpark, {colour.r, colour.g, colour.b, 0.45f});
    PanelPicture(runtime, name + "Picture", glow,
                 UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, picture, kWhite);
    SceneObject& words = Label(runtime, name + "Words", &line,
                               Place({0, 0.5f}, {0, 0.5f}, {kWinnerHeight + 24, 0},
                                     {kWinnerWidth - kWinnerHeight - 24, kWinnerHeight}),
                               text, kWinnerFont, OnPlateShade(colour), TextAlign::Left);
    words.text->display = true;
    InHue(words, colour);
    line.SetActive(false);
    return line;
}

/// One row of the result: the picture and the name at the left of `row`, in `colour`.
void RowHead(Runtime& runtime, SceneObject& row, const std::string& picture,
             const std::string& name, Color colour) {
    PanelPicture(runtime, row.name + "Picture", row,
                 Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {kRowHeight + 6, kRowHeight + 6}), picture,
                 kWhite);
    SceneObject& words =
        Label(runtime, row.name + "Name", &row,
              Place({0, 0.5f}, {0, 0.5f}, {kRowName, 0}, {kRowRule - kRowName - 10, kRowHeight}),
              name, kRowFont, OnPlateShade(colour), TextAlign::Left);
    words.text->display = true;
    InHue(words, colour);
}

/// The enemy's row: his count (`count`, the label he writes his points into) in the numbers'
/// column, after "POINTS :" in the colour words' column, his picture and name before them.
void EnemyRow(Runtime& runtime, SceneObject& content, SceneObject& count,
              const std::string& picture, const std::string& name, Color colour) {
    count.SetParent(&content);
    for (SceneObject* child : std::vector<SceneObject*>(count.Children())) child->Destroy();
    const float numbers = kRowRule + kRowColumn + kColonWidth;
    count.ui =
        Place({0.5f, 0}, {0, 0}, {numbers - kRowWidth / 2, 0}, {kRowWidth - numbers, kRowHeight});
    count.portraitUi.reset();
    count.image.reset();
    count.text->fontSize = kRowFont;
    count.text->portraitFontSize = 0;
    count.text->align = TextAlign::Left;
    InHue(count, colour);
    SceneObject& head = runtime.CreateObject(count.name + "Head", &count);
    head.ui = Place({0, 0.5f}, {0, 0.5f}, {-numbers, 0}, {numbers, kRowHeight});
    RowHead(runtime, head, picture, name, colour);
    SceneObject& what =
        Label(runtime, count.name + "What", &head,
              Place({0, 0.5f}, {0, 0.5f}, {kRowRule, 0}, {kRowColumn + kColonWidth, kRowHeight}),
              "POINTS", kRowFont, OnPlateShade(colour), TextAlign::Left);
    what.text->display = true;
    what.text->columnMark = ':';
    what.text->columnAt = kRowColumn;
    what.text->text = "POINTS:";
    InHue(what, colour);
}

/// A button of the result panel in the interface's frame, with its caption.
SceneObject& PanelButton(Runtime& runtime, const std::string& name, SceneObject& panel, float x,
                         const std::string& caption, bool primary, std::function<void()> onClick) {
    SceneObject& button =
        Label(runtime, name, &panel, Place({0.5f, 1}, {0.5f, 1}, {x, -40}, {360, 120}), caption, 52,
              kInk);
    button.text->display = true;
    FrameButton(button, primary ? kPlayTint : kWhite);
    button.button = Button{std::move(onClick)};
    return button;
}

ResultPieces MakeResultPanel(Runtime& runtime, SceneObject& canvas, ArenaKind kind,
                             GameManager& gameManager) {
    ResultPieces pieces;
    SceneObject& panel = runtime.CreateObject("OverPanel", &canvas);
    panel.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    panel.image = Image{"", kPanelColour};
    pieces.panel = &panel;

    // One column, centred above the buttons; what a match leaves hidden or empty takes no room.
    SceneObject& content = runtime.CreateObject("ResultContent", &panel);
    content.ui = UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {kRowWidth, 0}};
    pieces.content = &content;
    const auto row = [](float width, float height) {
        return Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {width, height});
    };
    Label(runtime, "ResultTitle", &content, row(1000, 56), "MATCH OVER", 48, kCaption)
        .text->display = true;
    pieces.thanosWins =
        &WinnerLine(runtime, "ThanosWinsText", content, art::kThanos, "THANOS WINS", kEnemyColour);
    for (const HeroInfo& info : kRoster)
        pieces.winners[IndexOf(info.hero)] =
            &WinnerLine(runtime, "Winner" + std::string(info.name), content, art::Hero(info.hero),
                        Upper(info.name) + " WINS", HeroColour(info.hero));
    MakeTallyRow(runtime, content, row(kRowWidth, 50), runtime.CreateObject("ResultTally"));
    // The legend stands over the numbers' column, just past the colon.
    const float legendLeft = kRowRule + kRowColumn + kColonWidth;
    SceneObject& legend = Caption(
        runtime, "ResultLegend", &content,
        Place({0.5f, 0}, {0, 0}, {legendLeft - kRowWidth / 2, 0}, {kRowWidth - legendLeft, 40}),
        kind == ArenaKind::Capture ? "bases painted" : "kills / deaths > points", 30, kCaption);
    legend.text->align = TextAlign::Left;
    for (const HeroInfo& info : kRoster) {
        const std::string name(info.name);
        SceneObject& heroRow = runtime.CreateObject(name + "Row", &content);
        heroRow.ui = row(kRowWidth, kRowHeight);
        RowHead(runtime, heroRow, art::Hero(info.hero), Upper(info.name), HeroColour(info.hero));
        SceneObject& result =
            Label(runtime, name + "Text", &heroRow,
                  Place({0, 0.5f}, {0, 0.5f}, {kRowRule, 0}, {kRowWidth - kRowRule, kRowHeight}),
                  "", kRowFont, OnPlateShade(HeroColour(info.hero)), TextAlign::Left);
        // The rule pads the colour word with spaces that line up in no font: the colons are put
        // in one column instead.
        result.text->display = true;
        result.text->columnMark = ':';
        result.text->columnAt = kRowColumn;
        InHue(result, HeroColour(info.hero));
        pieces.rows[IndexOf(info.hero)] = &heroRow;
        pieces.results[IndexOf(info.hero)] = &result;
    }

    const bool capture = kind == ArenaKind::Capture;
    PanelButton(runtime, capture ? "ReplayCapture" : "Replay", panel, -220, "Replay", true,
                [&gameManager, capture] {
                    if (capture)
                        gameManager.ReplayCapture();
                    else
                        gameManager.Replay();
                });
    PanelButton(runtime, "MainMenu", panel, 220, "Main menu", false,
                [&gameManager] { gameManager.MainMenu(); });
    panel.SetActive(false);

    // The layout runs on an object that stays shown, so the panel is arranged in the very frame
    // the controller fills it in.
    StackLayout& layout = runtime.CreateObject("ResultLayout").Add<StackLayout>();
    layout.Stack = content.Handle();
    layout.Spacing = 8;
    layout.Arrange();
    return pieces;
}

/// What players see of hits and returns; nothing of it takes part in the rules.
void AddEffects(Runtime& runtime, const std::array<SceneObject*, 4>& heroes,
                const EnemyObjects& thanos, const EnemyObjects& smartThanos) {
    ArenaEffects& effects = runtime.CreateObject("ArenaEffects").Add<ArenaEffects>();
    effects.Spark = art::kSpark;
    for (const HeroInfo& info : kRoster)
        effects.Watch.push_back({heroes[IndexOf(info.hero)]->Handle(),
                                 &ButtonCrossScript::DiedOf(info.hero), HeroColour(info.hero),
                                 true});
    effects.Watch.push_back({thanos.enemy, &ThanosMovement::ThanosDied, kEnemyColour, false});
    effects.Watch.push_back(
        {smartThanos.enemy, &ThanosScriptSmart::ThanosDied, kSmartEnemyColour, false});
}

}  // namespace

bool ArenaField::IsClear(Vec2 centre, float radius) const {
    if (std::abs(centre.x) > halfWidth - kEdgeMargin ||
        std::abs(centre.y) > halfHeight - kEdgeMargin)
        return false;
    if (!ClearOfCover(*this, centre, radius)) return false;
    return std::none_of(starts.begin(), starts.end(), [&](Vec2 start) {
        return std::hypot(centre.x - start.x, centre.y - start.y) < radius + kHeroRadius;
    });
}

ButtonCrossScript& BuildArena(Runtime& runtime, ArenaKind kind, const FieldBuilder& addField) {
    runtime.MainCamera().orthographicHalfHeight = 5;

    // The interface, all below one root that applies the stored look; first the backgrounds:
    // the arena's (or the shop's choice), the obstacle mode's floor over it, and the shade that
    // dims both in the dark look.
    SceneObject& canvas = MakeInterfaceRoot(runtime);
    MakeArenaBackdrop(runtime, canvas);
    const ObjectHandle bgNew = MakeObstacleScenery(runtime);
    bgNew->SetParent(&canvas);
    // It covers the background, so it shows the shop's choice too.
    KeepInBothLooks(*bgNew);
    bgNew->Add<BGChangerShopManager>();
    MakeBackgroundShade(runtime, canvas);

    // World. The heroes come before the controller, so their steering is published before the
    // roster set-up hides anyone.
    const ObjectHandle brick = MakeObstacles(runtime);
    std::array<SceneObject*, 4> heroes{};
    for (const HeroInfo& info : kRoster) heroes[IndexOf(info.hero)] = &MakeHero(runtime, info.hero);
    const EnemyObjects thanos = MakeThanos(runtime);
    const EnemyObjects smartThanos = MakeSmartThanos(runtime);
    // The enemies' counts join the interface, each with its caption on one plate; the second
    // one goes to the result panel below.
    for (const EnemyObjects& enemy : {thanos, smartThanos}) {
        for (const ObjectHandle& handle : {enemy.pointText}) {
            SceneObject& count = *handle.Get();
            count.SetParent(&canvas);
            for (SceneObject* label : runtime.Ui().TextsBelow(count)) {
                OnPlate(*label);
                InHue(*label, label->text->color);
                if (label == &count || !label->ui || !count.ui) continue;
                for (std::optional<UiRect>* rect : {&label->ui, &label->portraitUi}) {
                    if (!*rect) continue;
                    (*rect)->offset.y = 0;
                    (*rect)->size.x = count.ui->size.x;
                }
            }
        }
    }

    // Managers.
    // The back key works even when the arena is the first scene opened (scripts, tests).
    runtime.CreateObject("Quit").Add<Quit>();
    SceneObject& soundHolder = runtime.CreateObject("SoundManager");
    SoundManager& sounds = soundHolder.Add<SoundManager>();
    sounds.IronBlast = SoundSlot(runtime, sound::Blast(Hero::Iron), soundHolder).Handle();
    sounds.HulkBlast = SoundSlot(runtime, sound::Blast(Hero::Hulk), soundHolder).Handle();
    sounds.ThorBlast = SoundSlot(runtime, sound::Blast(Hero::Thor), soundHolder).Handle();
    sounds.CaptainBlast = SoundSlot(runtime, sound::Blast(Hero::Captain), soundHolder).Handle();
    sounds.ThanosBlast = SoundSlot(runtime, sound::kThanosBlast, soundHolder).Handle();
    sounds.ButtonFx = SoundSlot(runtime, sound::kArenaButton, soundHolder).Handle();
    runtime.CreateObject("KDManager").Add<KDManagerScript>();
    GameManager& gameManager = runtime.CreateObject("GameManager").Add<GameManager>();

    // What the players read during the match: their corners, the clock and the home button.
    std::vector<const SceneObject*> hud;
    for (const EnemyObjects& enemy : {thanos, smartThanos}) hud.push_back(enemy.pointText.Get());
    std::array<CornerPieces, 4> corners{};
    for (const HeroInfo& info : kRoster) {
        corners[IndexOf(info.hero)] = MakeCorner(runtime, canvas, info.hero, kind);
        hud.push_back(corners[IndexOf(info.hero)].button);
    }
    const bool capture = kind == ArenaKind::Capture;
    SceneObject& countDown =
        Label(runtime, "CountDownText", &canvas, Place({0.5f, 0}, {0.5f, 0}, {0, 16}, {340, 160}),
              capture ? "Time\n50" : "Time\n100", 64, kInk);
    OnPlate(countDown);
    countDown.portraitUi = Place({0.5f, 0}, {0.5f, 0}, {0, 16}, {260, 150});
    countDown.text->portraitFontSize = 56;
    countDown.text->display = true;
    // A hardcore battle says so under the clock, for the whole match.
    if (!capture && MatchPreferences(runtime.Prefs()).Read(keys::kHardCore) == 1) {
        SceneObject& hardcore =
            Label(runtime, "HardcoreMark", &canvas,
                  Place({0.5f, 0}, {0.5f, 0}, {0, 186}, {300, 56}), "HARDCORE", 36, kEnemyColour);
        hardcore.portraitUi = Place({0.5f, 0}, {0.5f, 0}, {0, 176}, {260, 50});
        hardcore.text->portraitFontSize = 30;
        hardcore.text->display = true;
        OnPlate(hardcore);
        InHue(hardcore, {0.85f, 0.15f, 0.15f, 1});
        hud.push_back(&hardcore);
    }
    SceneObject& home =
        Label(runtime, "HomeButton", &canvas, Place({0.5f, 1}, {0.5f, 1}, {0, -kEdge}, kHomeSize),
              "Home", 40, kInk);
    home.text->display = true;
    FrameButton(home);
    home.button = Button{[&gameManager] { gameManager.MainMenu(); }};
    hud.insert(hud.end(), {&countDown, &home});

    // The heroes start between the labels, measured on the screen the arena opens on.
    ArenaField field;
    field.halfWidth = runtime.VisibleHalfWidth();
    field.halfHeight = runtime.MainCamera().orthographicHalfHeight;
    for (const SceneObject* piece : hud) Cover(field, runtime, *piece);
    // Nobody starts inside an obstacle either, in the modes that show them ("ObsLao" 1 to 4;
    // elsewhere their places are free, which matters on a narrow screen).
    std::vector<Rect> obstacles;
    const int withObstacles = MatchPreferences(runtime.Prefs()).Read(keys::kObsLao);
    if (withObstacles >= 1 && withObstacles <= 4)
        for (const SceneObject* piece : brick.Get()->Children())
            if (piece->HasBody()) obstacles.push_back(piece->ColliderBounds());
    ChooseStarts(field, obstacles);
    for (const Hero hero : kHeroes)
        PlaceHero(*heroes[IndexOf(hero)], hero, field.starts[IndexOf(hero)]);
    if (addField) addField(runtime, field);

    AddEffects(runtime, heroes, thanos, smartThanos);
    WhosWho& whosWho = runtime.CreateObject("WhosWho").Add<WhosWho>();
    whosWho.Glow = art::kSpark;
    for (const HeroInfo& info : kRoster)
        whosWho.Seats.push_back(
            {heroes[IndexOf(info.hero)]->Handle(), corners[IndexOf(info.hero)].button->Handle(),
             Upper(info.name) + "  " + PlayerKeyName(runtime, info.hero), HeroColour(info.hero),
             corners[IndexOf(info.hero)].label->Handle()});
    const ResultPieces result = MakeResultPanel(runtime, canvas, kind, gameManager);
    EnemyRow(runtime, *result.content, *thanos.pointText2.Get(), art::kThanos, "THANOS",
             kEnemyColour);
    EnemyRow(runtime, *result.content, *smartThanos.pointText2.Get(), art::kThanosSmart, "SMART",
             kSmartEnemyColour);

    // The controller, last: it needs every reference above.
    ButtonCrossScript& arena = runtime.CreateObject("ButtonCrossScript").Add<ButtonCrossScript>();
    arena.CaptureLevel = capture;
    arena.HomeButton = home.Handle();
    arena.Thanos = thanos.enemy;
    arena.ThanosPointText = thanos.pointText;
    arena.ThanosPointText2 = thanos.pointText2;
    arena.SmartThanos = smartThanos.enemy;
    arena.Brick = brick;
    arena.BGnew = bgNew;
    arena.CountDownText = countDown.Handle();
    arena.OverPanel = result.panel->Handle();
    arena.ThanosWinsText = result.thanosWins->Handle();
    MatchCues& cues = runtime.CreateObject("MatchCues").Add<MatchCues>();
    cues.Controller = arena.Object().Handle();
    cues.Clock = countDown.Handle();
    cues.Panel = result.panel->Handle();
    cues.Glow = art::kSpark;
    cues.Dark = PrefsHolder::IsDarkMode(runtime.Prefs());
    for (const HeroInfo& info : kRoster) {
        const int i = IndexOf(info.hero);
        ButtonCrossScript::HeroSeat seat = arena.SeatOf(info.hero);
        seat.object = heroes[i]->Handle();
        seat.bullet = ProjectileTemplate(info.hero);
        seat.button = corners[i].button->Handle();
        seat.ammunitionLabel = corners[i].ammunition->Handle();
        seat.pointLabel = corners[i].points->Handle();
        seat.resultLabel = result.results[i]->Handle();
        seat.row = result.rows[i]->Handle();
        seat.winner = result.winners[i]->Handle();
    }

    // After the controller, so the heroes are seated when it takes the seats nobody sits in.
    ComputerPlayers& computer = runtime.CreateObject("ComputerPlayers").Add<ComputerPlayers>();
    computer.Arena = Ref<ButtonCrossScript>(&arena);
    for (const HeroInfo& info : kRoster)
        computer.SeatLabels[static_cast<std::size_t>(IndexOf(info.hero))] =
            corners[static_cast<std::size_t>(IndexOf(info.hero))].label->Handle();
    return arena;
}

}  // namespace sb
