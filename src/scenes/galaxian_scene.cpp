#include <cctype>
#include <string>
#include <utility>

#include "frontend/quit.h"
#include "frontend/ui_mode_resolver.h"
#include "frontend/whos_who.h"
#include "galaxian/bg_collider.h"
#include "galaxian/computer_paddles.h"
#include "galaxian/galaxian_ball.h"
#include "galaxian/galaxian_board.h"
#include "galaxian/galaxian_manager.h"
#include "galaxian/pallet_controller.h"
#include "galaxian/player_side_place_manager.h"
#include "platform/camera_fit.h"
#include "platform/runtime.h"
#include "platform/virtual_button_binding.h"
#include "scenes/arena_art.h"
#include "scenes/game_art.h"
#include "scenes/game_sounds.h"
#include "scenes/scene_list.h"
#include "scenes/tally_row.h"
#include "scenes/theme_kit.h"
#include "scenes/ui_builders.h"
#include "settings/object_tags.h"
#include "sounds/sound_manager_galaxian.h"

namespace sb {

namespace {

// The field, in world units. The view shows at least 16:9 of a half-height of 5 on any screen,
// so these hold everywhere and 1 world unit is always 108 reference UI pixels. The paddles'
// seats (3.43 and 4.71 in from the edges) and the goal walls (2.25 in) then sit at 4.18, 5.46 and
// 6.64 from the middle: 8.4 units of open field between the inner paddles.
constexpr float kViewHalfHeight = 5;
// The paddles' band is +-1.65, so a paddle at its end reaches 1.65 + 0.8 = 2.45. The top and
// bottom edges' inner faces stand 0.1 beyond that: less than the ball's width, so no ball gets
// past a paddle parked at the end of its band, and every goal mouth is within its paddles'
// reach from end to end.
constexpr Vec2 kPaddleSize{0.35f, 1.6f};
constexpr float kFieldHalfHeight = 2.55f;
constexpr float kEdgeThickness = 0.5f;
// Wider than any screen, so nothing passes round the ends.
constexpr float kEdgeLength = 60;
// Thick enough that the ball cannot cross a goal wall between two physics steps below 60 units
// per second (it starts at 4.2 and gains 0.56 a hit).
constexpr float kWallThickness = 1;
constexpr float kBallRadius = 0.25f;
// Each component of the serve, world units per second: the ball leaves at 4.2 per second and
// reaches the first paddle in about 1.4 s, leaving a paddle at 2 per second time to answer;
// every hit then adds 0.56 (a rally of ten hits ends near 10 per second).
constexpr float kBallSpeed = 3;
// Where the lost-ball zones start beyond the walls and edges, and how deep they are.
constexpr float kLostZoneDepth = 10;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.08f, 0.08f, 0.1f, 1};
/// On the white result panel.
constexpr Color kCaption{0.38f, 0.38f, 0.44f, 1};
constexpr Color kEdgeColour{0.36f, 0.4f, 0.55f, 1};
/// The winners' pictures at the ends of their banner, reference pixels.
constexpr float kWinPicture = 130;
/// Between the two names of a team, on the field and on the white plates.
constexpr Color kFieldDot{0.8f, 0.8f, 0.86f, 1};

// Each player's corner: the left team's on the left, the first of each team at the top.
struct Corner {
    Vec2 anchor;  // also the pivot: the button hugs its corner
    float side;   // +1 on the left, -1 on the right: the score sits towards the middle
};
constexpr Corner kCorners[] = {
    {{0, 0}, 1},   // Thor
    {{1, 0}, -1},  // Captain
    {{0, 1}, 1},   // Hulk
    {{1, 1}, -1},  // Iron
};
// The players' round buttons fit the bands above and below the field (173 reference pixels at
// 16:9); beside each, towards the middle, the hero's name and key over the score. The same
// corners fit a portrait screen's 1080 reference pixels across.
constexpr float kPadSide = 150;
constexpr float kCornerMargin = 20;
constexpr float kColumnGap = 16;
constexpr float kColumnWidth = 250;
constexpr float kNameHeight = 40;
constexpr float kScoreHeight = 110;

ObjectHandle SoundSlot(Runtime& runtime, const std::string& name, const char* clip,
                       SceneObject& holder) {
    SceneObject& slot = runtime.CreateObject(name, &holder);
    slot.sound.emplace(runtime.Sound(), clip);
    return slot.Handle();
}

// Full bounce at any angle and no grip, for everything the ball touches: it keeps the speed the
// rules give it.
BodyDef Bouncy(BodyKind kind) {
    BodyDef body;
    body.kind = kind;
    body.collider.restitution = 1;
    body.collider.restitutionThreshold = 0;
    body.collider.friction = 0;
    return body;
}

SceneObject& Solid(Runtime& runtime, const std::string& name, Vec3 at, Vec2 size, Color colour) {
    SceneObject& object = runtime.CreateObject(name);
    object.SetPosition(at);
    object.sprite = SpriteDrawing{"", colour, size, 0};
    BodyDef body = Bouncy(BodyKind::Static);
    body.collider.size = size;
    object.AddBody(body);
    return object;
}

SceneObject& Zone(Runtime& runtime, const std::string& name, const char* tag, SceneObject* parent,
                  Vec3 localAt, Vec2 size) {
    SceneObject& zone = runtime.CreateObject(name, parent);
    zone.tag = tag;
    zone.SetLocalPosition(localAt);
    BodyDef body;
    body.kind = BodyKind::Static;
    body.collider.size = size;
    body.collider.trigger = true;
    zone.AddBody(body);
    return zone;
}

// A goal wall, kept at its screen edge, with a lost-ball zone behind it that moves along.
SceneObject& GoalWall(Runtime& runtime, const char* tag, bool left) {
    SceneObject& wall =
        Zone(runtime, tag, tag, nullptr, {}, {kWallThickness, 2 * kFieldHalfHeight});
    // Both nets open towards the field: the right one is the picture mirrored.
    wall.sprite = SpriteDrawing{left ? art::kGoalThorHulk : art::kGoalIronCaptain,
                                kWhite,
                                {left ? kWallThickness : -kWallThickness, 2 * kFieldHalfHeight},
                                0};
    BGCollider& keeper = wall.Add<BGCollider>();
    keeper.IsLeft = left;
    keeper.IsRight = !left;
    const float outward = left ? -1.0f : 1.0f;
    Zone(runtime, left ? "GarbageLeft" : "GarbageRight", tags::kGarbageController, &wall,
         {outward * (kWallThickness + kLostZoneDepth) * 0.5f, 0, 0}, {kLostZoneDepth, kEdgeLength});
    return wall;
}

SceneObject& Paddle(Runtime& runtime, Hero hero) {
    const HeroInfo& info = Info(hero);
    SceneObject& paddle = runtime.CreateObject(std::string(info.name));
    paddle.tag = tags::kPallet;
    // The hero's emblem on the paddle: a player finds theirs by more than its colour.
    paddle.sprite = SpriteDrawing{art::Paddle(hero), kWhite, kPaddleSize, 0};
    BodyDef body = Bouncy(BodyKind::Kinematic);
    body.collider.size = kPaddleSize;
    paddle.AddBody(body);
    return paddle;
}

Template BallTemplate() {
    return Template{
        "Ball", [](SceneObject& ball) {
            ball.tag = tags::kBall;
            ball.sprite = SpriteDrawing{art::kBall, kWhite, {2 * kBallRadius, 2 * kBallRadius}, 2};
            ball.sprite->trailCount = 5;
            ball.sprite->trailSeconds = 0.08f;
            BodyDef body = Bouncy(BodyKind::Dynamic);
            body.gravityScale = 0;
            body.bullet = true;
            body.collider.shape = ColliderShape::Circle;
            body.collider.radius = kBallRadius;
            ball.AddBody(body);
            ball.Add<BallMiirorScript>().speed = kBallSpeed;
        }};
}

/// A rectangle of a player's corner: `size` at `inset` from the corner's sides.
UiRect CornerRect(const Corner& corner, Vec2 inset, Vec2 size) {
    return Place(corner.anchor, corner.anchor,
                 {corner.side * inset.x, corner.anchor.y == 0 ? inset.y : -inset.y}, size);
}

// A player's on-screen button, with the hero's name and key beside it. It is made a child of the
// hero's paddle, so a hero taken out of the match takes its button along, and the press binding
// sits on the button, so a hidden button does not answer its key either.
/// A text in `hue`'s deep shade on the light look's plates and its light one on the dark's.
void InHue(SceneObject& label, Color hue) {
    KeepHueInBothLooks(label, hue, OnPlateShade(hue));
}

// A player's on-screen button, with the hero's name and key beside it over the hero's score. It
// is made a child of the hero's paddle, so a hero taken out of the match takes its button and
// score along, and the press binding sits on the button, so a hidden button does not answer its
// key either. Being outside the interface's root, it applies the stored look itself.
struct PlayerCorner {
    SceneObject* button = nullptr;
    SceneObject* label = nullptr;
    SceneObject* score = nullptr;
};
PlayerCorner PlayerButton(Runtime& runtime, Hero hero, SceneObject& paddle,
                          Ref<PalletController> pallets) {
    const HeroInfo& info = Info(hero);
    const Corner& corner = kCorners[IndexOf(hero)];
    SceneObject& button = runtime.CreateObject(std::string(info.name) + "Button", &paddle);
    button.ui = CornerRect(corner, {kCornerMargin, kCornerMargin}, {kPadSide, kPadSide});
    button.image = Image{art::PlayerButton(hero), kWhite, 0.1f};
    KeepInBothLooks(button);
    button.touchButton = TouchButton{std::string(info.button)};
    VirtualButtonBinding& binding = button.Add<VirtualButtonBinding>();
    binding.Button = std::string(info.button);
    binding.OnPress = [pallets, hero] {
        if (PalletController* controller = pallets.Get()) controller->ButtonPressed(hero);
    };
    // As in the arenas: named after the virtual button, the hero's name and the key players read.
    std::string name(info.name);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Beside the button, at the top of the column, placed from the button's own rectangle.
    const float besideX = corner.side > 0 ? 1.0f : 0.0f;
    SceneObject& label = Label(runtime, std::string(info.button) + "Label", &button,
                               Place({besideX, 0}, {1 - besideX, 0}, {corner.side * kColumnGap, 0},
                                     {kColumnWidth, kNameHeight}),
                               name + "  " + PlayerKeyName(runtime, hero), 34, HeroColour(hero));
    label.text->display = true;
    KeepHueInBothLooks(label, HeroColour(hero), HeroColour(hero));
    SceneObject& score =
        Label(runtime, std::string(info.name) + "ScoreText", &button,
              Place({besideX, 0}, {1 - besideX, 0}, {corner.side * kColumnGap, kNameHeight},
                    {kColumnWidth, kScoreHeight}),
              "0", 96, OnPlateShade(HeroColour(hero)));
    score.text->display = true;
    OnPlate(score);
    InHue(score, HeroColour(hero));
    button.Add<UIModeResolver>();
    return {&button, &label, &score};
}

SceneObject& Banner(Runtime& runtime, const std::string& name, SceneObject* parent, Vec2 anchor,
                    Vec2 offset, const std::string& text, float fontSize, Color colour) {
    SceneObject& banner =
        Label(runtime, name, parent, Place(anchor, {0.5f, 0.5f}, offset, {1400, 130}), text,
              fontSize, colour);
    // The narrow side of a portrait screen takes a smaller line.
    banner.portraitUi = Place(anchor, {0.5f, 0.5f}, offset, {1040, 130});
    banner.text->portraitFontSize = fontSize * 0.7f;
    banner.text->display = true;
    banner.SetActive(false);
    return banner;
}

/// A team's names on one line of `line` (see GalaxianBoard::NameLine), each in its hero's colour:
/// `onPlate` in the deep shades the white plates need (light ones in the dark look), otherwise
/// as bright as the heroes on the field.
GalaxianBoard::NameLine TeamLine(Runtime& runtime, SceneObject& line, GalaxianTeam team,
                                 float fontSize, float portraitFontSize, bool onPlate) {
    // Room either side of the line's middle for the dot.
    const float dotRoom = fontSize * 0.4f;
    GalaxianBoard::NameLine names;
    int place = 0;
    for (const HeroInfo& info : kRoster) {
        if (info.team != team) continue;
        const bool first = place++ == 0;
        const UiRect half{{first ? 0.0f : 0.5f, 0},
                          {first ? 0.5f : 1.0f, 1},
                          {first ? 0.0f : 1.0f, 0.5f},
                          {0, 0},
                          {-dotRoom, 0}};
        const Color colour = HeroColour(info.hero);
        SceneObject& name = Label(runtime, line.name + std::string(info.name), &line, half, "",
                                  fontSize, onPlate ? OnPlateShade(colour) : colour,
                                  first ? TextAlign::Right : TextAlign::Left);
        name.text->display = true;
        name.text->portraitFontSize = portraitFontSize;
        if (onPlate)
            InHue(name, colour);
        else
            KeepHueInBothLooks(name, colour, colour);
        (first ? names.first : names.second) = name.Handle();
    }
    SceneObject& dot = Label(runtime, line.name + "Dot", &line,
                             UiRect{{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {2 * dotRoom, 0}},
                             "", fontSize, onPlate ? kCaption : kFieldDot);
    dot.text->display = true;
    dot.text->portraitFontSize = portraitFontSize;
    if (!onPlate) KeepHueInBothLooks(dot, kFieldDot, kFieldDot);
    names.dot = dot.Handle();
    return names;
}

SceneObject& NavigationButton(Runtime& runtime, const std::string& name, SceneObject& panel,
                              float x, const std::string& text, bool primary,
                              void (GalaxianManager::*action)()) {
    SceneObject& button =
        Label(runtime, name, &panel, Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 250}, {360, 120}), text,
              52, kInk);
    button.text->display = true;
    FrameButton(button, primary ? kPlayTint : kWhite);
    button.button = Button{[action] {
        if (GalaxianManager* manager = GalaxianManager::instance.Get()) (manager->*action)();
    }};
    return button;
}

}  // namespace

void BuildGalaxian(Runtime& runtime) {
    // Like every arena: the interface below one root that applies the stored look, over the
    // background the shop chose and its shade.
    SceneObject& canvas = MakeInterfaceRoot(runtime);
    MakeArenaBackdrop(runtime, canvas);
    MakeBackgroundShade(runtime, canvas);

    // First: everything placed from the visible size when it is created must see the fitted view.
    CameraFit& fit = runtime.CreateObject("CameraFit").Add<CameraFit>();
    fit.HalfHeight = kViewHalfHeight;
    const Screen& screen = runtime.ScreenSize();
    runtime.MainCamera().orthographicHalfHeight = fit.FittedHalfHeight(screen.width, screen.height);
    // The walls and paddles start where their keepers will hold them, so the first physics step,
    // which runs before any frame hook, already sees the field laid out.
    const float halfWidth = runtime.VisibleHalfWidth();

    // The field.
    const float edgeY = kFieldHalfHeight + kEdgeThickness * 0.5f;
    SceneObject& topEdge =
        Solid(runtime, "TopEdge", {0, edgeY, 0}, {kEdgeLength, kEdgeThickness}, kEdgeColour);
    SceneObject& bottomEdge =
        Solid(runtime, "BottomEdge", {0, -edgeY, 0}, {kEdgeLength, kEdgeThickness}, kEdgeColour);
    SceneObject& middle = runtime.CreateObject("MiddleLine");
    middle.line =
        Line{{{0, -kFieldHalfHeight, 0}, {0, kFieldHalfHeight, 0}}, 0.04f, {1, 1, 1, 0.15f}, -1};
    const float wallX = halfWidth - BGCollider::kInset;
    GoalWall(runtime, tags::kLeftWall, true).SetPosition({-wallX, 0, 0});
    GoalWall(runtime, tags::kRightWall, false).SetPosition({wallX, 0, 0});
    const float lostY = kFieldHalfHeight + kEdgeThickness + kLostZoneDepth * 0.5f;
    Zone(runtime, "GarbageTop", tags::kGarbageController, nullptr, {0, lostY, 0},
         {kEdgeLength, kLostZoneDepth});
    Zone(runtime, "GarbageBottom", tags::kGarbageController, nullptr, {0, -lostY, 0},
         {kEdgeLength, kLostZoneDepth});

    // The paddles and the players' buttons.
    SceneObject& palletObject = runtime.CreateObject("PalletController");
    PalletController& pallets = palletObject.Add<PalletController>();
    SceneObject* paddles[4] = {};
    SceneObject* scores[4] = {};
    SceneObject* seatLabels[4] = {};
    WhosWho& whosWho = runtime.CreateObject("WhosWho").Add<WhosWho>();
    whosWho.Glow = art::kSpark;
    whosWho.LabelDistance = 1.35f;
    whosWho.LabelTowardsButton = true;
    for (const HeroInfo& info : kRoster) {
        SceneObject& paddle = Paddle(runtime, info.hero);
        const bool left = info.team == GalaxianTeam::ThorHulk;
        const bool outer = info.hero == Hero::Hulk || info.hero == Hero::Iron;
        const float inset =
            outer ? PlayerSidePlaceManager::kOuterInset : PlayerSidePlaceManager::kInnerInset;
        paddle.SetPosition({(left ? -1.0f : 1.0f) * (halfWidth - inset), 0, 0});
        paddles[IndexOf(info.hero)] = &paddle;
        const PlayerCorner playerCorner =
            PlayerButton(runtime, info.hero, paddle, Ref<PalletController>(&pallets));
        scores[IndexOf(info.hero)] = playerCorner.score;
        seatLabels[IndexOf(info.hero)] = playerCorner.label;
        whosWho.Seats.push_back({paddle.Handle(), playerCorner.button->Handle(),
                                 playerCorner.label->text->text, HeroColour(info.hero),
                                 playerCorner.label->Handle()});
    }
    const auto paddleOf = [&paddles](Hero hero) { return paddles[IndexOf(hero)]->Handle(); };
    pallets.Thor = paddleOf(Hero::Thor);
    pallets.Captain = paddleOf(Hero::Captain);
    pallets.Hulk = paddleOf(Hero::Hulk);
    pallets.Iron = paddleOf(Hero::Iron);
    PlayerSidePlaceManager& seats =
        runtime.CreateObject("PlayerSidePlaceManager").Add<PlayerSidePlaceManager>();
    seats.IsThorHulk = true;
    seats.IsIronCaptain = true;
    seats.Thor = paddleOf(Hero::Thor);
    seats.Captain = paddleOf(Hero::Captain);
    seats.Hulk = paddleOf(Hero::Hulk);
    seats.Iron = paddleOf(Hero::Iron);

    // Managers.
    // The back key works even when the arena is the first scene opened (scripts, tests).
    runtime.CreateObject("Quit").Add<Quit>();
    SceneObject& soundHolder = runtime.CreateObject("SoundManagerGalaxian");
    SoundManagerGalaxian& sounds = soundHolder.Add<SoundManagerGalaxian>();
    sounds.ButtonSound = SoundSlot(runtime, "ButtonSound", sound::kGalaxianButton, soundHolder);
    sounds.PalletSound = SoundSlot(runtime, "PalletSound", sound::kPaddle, soundHolder);
    sounds.TempWinSound = SoundSlot(runtime, "TempWinSound", sound::kGoal, soundHolder);
    sounds.WinSound = SoundSlot(runtime, "WinSound", sound::kWin, soundHolder);
    sounds.WinSound2 = SoundSlot(runtime, "WinSound2", sound::kWin2, soundHolder);

    // Team names in the top band, each beside its team's first corner, towards the middle; in
    // portrait, where the corners take the width, under them.
    const auto teamName = [&runtime, &canvas](const std::string& name, GalaxianTeam team) {
        const bool left = team == GalaxianTeam::ThorHulk;
        const Corner& corner = kCorners[IndexOf(left ? Hero::Thor : Hero::Captain)];
        const float beside = kCornerMargin + kPadSide + kColumnGap + kColumnWidth + 30;
        SceneObject& line = runtime.CreateObject(name, &canvas);
        line.ui = Place(corner.anchor, {corner.anchor.x, 0.5f},
                        {corner.side * beside, kCornerMargin + kPadSide / 2}, {480, 80});
        line.portraitUi =
            CornerRect(corner, {kCornerMargin, kCornerMargin + kPadSide + 30}, {500, 80});
        return TeamLine(runtime, line, team, 46, 0, false);
    };
    const GalaxianBoard::NameLine thorHulkName = teamName("ThorHulkName", GalaxianTeam::ThorHulk);
    const GalaxianBoard::NameLine ironCaptainName =
        teamName("IronCaptainName", GalaxianTeam::IronCaptain);

    // Goal banners over the middle of the field, above the ball waiting to be served, narrower
    // than the room between the inner paddles: "GOAL!" over the scorers' names.
    const auto goalBanner = [&](const std::string& name, GalaxianTeam team) {
        SceneObject& banner = Banner(runtime, name, &canvas, {0.5f, 0.5f}, {0, -150}, "", 84, kInk);
        banner.ui = Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {700, 200});
        banner.portraitUi = Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {440, 170});
        OnPlate(banner);
        SceneObject& goal =
            Label(runtime, name + "Goal", &banner, Place({0.5f, 0}, {0.5f, 0}, {0, 14}, {680, 100}),
                  "GOAL!", 84, kInk);
        goal.portraitUi = Place({0.5f, 0}, {0.5f, 0}, {0, 12}, {420, 80});
        goal.text->portraitFontSize = 84 * 0.7f;
        goal.text->display = true;
        SceneObject& who = runtime.CreateObject(name + "Names", &banner);
        who.ui = Place({0.5f, 1}, {0.5f, 1}, {0, -18}, {680, 64});
        who.portraitUi = Place({0.5f, 1}, {0.5f, 1}, {0, -16}, {420, 56});
        return std::pair{&banner, TeamLine(runtime, who, team, 50, 38, true)};
    };
    const auto [goalThorHulk, goalThorHulkNames] =
        goalBanner("TempWinThorHulk", GalaxianTeam::ThorHulk);
    const auto [goalIronCaptain, goalIronCaptainNames] =
        goalBanner("TempWinIronCaptain", GalaxianTeam::IronCaptain);

    // The result panel, hidden until a team reaches 10; white in the light look, as the
    // arenas' result. Below a root of its own, made after the paddles, so it covers their
    // buttons.
    SceneObject& resultRoot = MakeInterfaceRoot(runtime, "ResultCanvas");
    SceneObject& panel = runtime.CreateObject("WinPanel", &resultRoot);
    panel.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    panel.image = Image{"", kWhite};
    Label(runtime, "WinTitle", &panel, Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -280}, {900, 100}),
          "MATCH OVER", 72, kCaption)
        .text->display = true;
    // The winners' names in their colours, the word under them in ink.
    std::array<GalaxianBoard::NameLine, 2> winNames;
    std::array<ObjectHandle, 2> winWords;
    const auto winBanner = [&](const std::string& name, GalaxianTeam team) -> SceneObject& {
        SceneObject& banner = Banner(runtime, name, &panel, {0.5f, 0.5f}, {0, -150}, "", 88, kInk);
        const auto t = static_cast<std::size_t>(team == GalaxianTeam::ThorHulk ? 0 : 1);
        // Between the pictures at the banner's ends.
        SceneObject& names = runtime.CreateObject(name + "Names", &banner);
        names.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * kWinPicture, 0}};
        winNames[t] = TeamLine(runtime, names, team, 88, 88 * 0.7f, true);
        SceneObject& word = Label(runtime, name + "Word", &banner,
                                  Place({0.5f, 1}, {0.5f, 0}, {0, 4}, {600, 76}), "WIN", 60, kInk);
        word.text->display = true;
        word.text->portraitFontSize = 48;
        winWords[t] = word.Handle();
        return banner;
    };
    SceneObject& winThorHulk = winBanner("WinThorHulk", GalaxianTeam::ThorHulk);
    SceneObject& winIronCaptain = winBanner("WinIronCaptain", GalaxianTeam::IronCaptain);
    SceneObject& finalScore =
        Label(runtime, "FinalScore", &panel, Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 70}, {600, 110}),
              "0 : 0", 96, kInk);
    finalScore.text->display = true;
    std::array<ObjectHandle, 4> winPictures;
    // The winning team's two heroes either side of their banner.
    for (const auto& [banner, team] : {std::pair{&winThorHulk, GalaxianTeam::ThorHulk},
                                       std::pair{&winIronCaptain, GalaxianTeam::IronCaptain}}) {
        float side = -1;
        for (const HeroInfo& info : kRoster) {
            if (info.team != team) continue;
            SceneObject& picture =
                runtime.CreateObject(banner->name + std::string(info.name) + "Picture", banner);
            picture.ui = Place({side < 0 ? 0.0f : 1.0f, 0.5f}, {side < 0 ? 0.0f : 1.0f, 0.5f},
                               {0, 0}, {kWinPicture, kWinPicture});
            picture.image = Image{art::Hero(info.hero), kWhite};
            picture.image->catchesClicks = false;
            KeepInBothLooks(picture);
            winPictures[IndexOf(info.hero)] = picture.Handle();
            side = 1;
        }
    }
    // The evening's wins under the final score, the buttons below them.
    MakeTallyRow(runtime, panel, Place({0.5f, 0.5f}, {0.5f, 0}, {0, 128}, {1000, 52}),
                 runtime.CreateObject("ResultTally"));
    NavigationButton(runtime, "ReplayButton", panel, -220, "Replay", true,
                     &GalaxianManager::ReplayButton);
    NavigationButton(runtime, "MainMenuButton", panel, 220, "Main menu", false,
                     &GalaxianManager::MainMenuButton);
    panel.SetActive(false);

    // The controller, last, in the middle of the field where every ball is served.
    GalaxianManager& manager = runtime.CreateObject("GalaxianManager").Add<GalaxianManager>();
    manager.TempWinThorHulk = goalThorHulk->Handle();
    manager.TempWinIronCaptain = goalIronCaptain->Handle();
    manager.WinPanel = panel.Handle();
    manager.WinThorHulk = winThorHulk.Handle();
    manager.WinIronCaptain = winIronCaptain.Handle();
    manager.BallPrefab = BallTemplate();
    manager.Thor = paddleOf(Hero::Thor);
    manager.Captain = paddleOf(Hero::Captain);
    manager.Hulk = paddleOf(Hero::Hulk);
    manager.Iron = paddleOf(Hero::Iron);
    manager.ThorScoreText = scores[IndexOf(Hero::Thor)]->Handle();
    manager.CaptainScoreText = scores[IndexOf(Hero::Captain)]->Handle();
    manager.HulkScoreText = scores[IndexOf(Hero::Hulk)]->Handle();
    manager.IronScoreText = scores[IndexOf(Hero::Iron)]->Handle();

    GalaxianBoard& board = runtime.CreateObject("GalaxianBoard").Add<GalaxianBoard>();
    for (const HeroInfo& info : kRoster) {
        board.Paddles[IndexOf(info.hero)] = paddleOf(info.hero);
        board.WinPictures[IndexOf(info.hero)] = winPictures[IndexOf(info.hero)];
    }
    board.TeamNames = {thorHulkName, ironCaptainName};
    board.GoalNames = {goalThorHulkNames, goalIronCaptainNames};
    board.WinNames = winNames;
    board.WinWords = winWords;
    board.FinalScore = finalScore.Handle();

    // After the controller, which sets up the sides before its first frame.
    ComputerPaddles& computer = runtime.CreateObject("ComputerPaddles").Add<ComputerPaddles>();
    for (const HeroInfo& info : kRoster) {
        computer.Paddles[IndexOf(info.hero)] = paddleOf(info.hero);
        computer.SeatLabels[IndexOf(info.hero)] = seatLabels[IndexOf(info.hero)]->Handle();
    }
    computer.TopEdge = topEdge.Handle();
    computer.BottomEdge = bottomEdge.Handle();
}

}  // namespace sb
