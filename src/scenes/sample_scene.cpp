#include <string>

#include "arena/button_cross_script.h"
#include "arena/hero_movement.h"
#include "arena/hero_projectile.h"
#include "arena/kill_ledger.h"
#include "frontend/game_manager.h"
#include "frontend/quit.h"
#include "platform/runtime.h"
#include "scenes/arena_art.h"
#include "scenes/enemy_kit.h"
#include "scenes/scene_list.h"
#include "scenes/ui_builders.h"
#include "sounds/sound_manager.h"

namespace sb {

namespace {

constexpr Color kWhite{1, 1, 1, 1};

// Where each hero starts, facing roughly towards the middle, and the corner of its player.
struct Corner {
    Vec3 start;
    float angle;
    Vec2 anchor;  // also the pivot: the button hugs its corner
    float side;   // +1 on the left, -1 on the right: labels sit towards the middle
};
constexpr Corner kCorners[] = {
    {{-3.5f, 2, 0}, -120, {0, 0}, 1},  // Thor, top left
    {{3.5f, 2, 0}, 120, {1, 0}, -1},   // Captain, top right
    {{-3.5f, -2, 0}, -60, {0, 1}, 1},  // Hulk, bottom left
    {{3.5f, -2, 0}, 60, {1, 1}, -1},   // Iron, bottom right
};

SceneObject& MakeHero(Runtime& runtime, Hero which) {
    const HeroInfo& info = Info(which);
    const Corner& corner = kCorners[IndexOf(which)];
    SceneObject& hero = runtime.CreateObject(std::string(info.name));
    hero.tag = std::string(info.heroTag);
    hero.SetPosition(corner.start);
    hero.SetRotation(corner.angle);
    hero.sprite = SpriteDrawing{HeroSprite(which), kWhite, {1, 1}, 1};
    hero.animation.SetBool(std::string(info.animationFlag), false);
    BodyDef body;
    body.kind = BodyKind::Kinematic;
    body.collider.shape = ColliderShape::Circle;
    body.collider.radius = 0.45f;
    body.collider.trigger = true;
    hero.AddBody(body);
    AddSteering(hero, which).RotateAngle = corner.angle;
    return hero;
}

Template ProjectileTemplate(Hero owner) {
    const HeroInfo& info = Info(owner);
    return Template{
        "Bullet" + std::string(info.name), [owner](SceneObject& projectile) {
            projectile.tag = std::string(Info(owner).projectileTag);
            projectile.sprite = SpriteDrawing{ProjectileSprite(owner), kWhite, {0.3f, 0.3f}, 2};
            BodyDef body;
            body.kind = BodyKind::Dynamic;
            body.gravityScale = 0;
            body.bullet = true;
            body.collider.shape = ColliderShape::Circle;
            body.collider.radius = 0.15f;
            body.collider.trigger = true;
            projectile.AddBody(body);
            AddProjectileRule(projectile, owner);
        }};
}

SceneObject& SoundSlot(Runtime& runtime, const std::string& name, SceneObject& holder) {
    SceneObject& slot = runtime.CreateObject(name, &holder);
    slot.sound.emplace(runtime.Sound(), name);
    return slot;
}

}  // namespace

void BuildSampleScene(Runtime& runtime) {
    RegisterArenaArt(runtime);
    runtime.MainCamera().orthographicHalfHeight = 5;

    // World. The heroes come before the controller, so their steering is published before the
    // roster set-up hides anyone.
    const ObjectHandle bgNew = MakeObstacleScenery(runtime);
    const ObjectHandle brick = MakeObstacles(runtime);
    SceneObject* heroes[4] = {};
    for (const HeroInfo& info : kRoster) heroes[IndexOf(info.hero)] = &MakeHero(runtime, info.hero);
    const EnemyObjects thanos = MakeThanos(runtime);
    const EnemyObjects smartThanos = MakeSmartThanos(runtime);

    // Managers.
    // The back key works even when the arena is the first scene opened (scripts, tests).
    runtime.CreateObject("Quit").Add<Quit>();
    SceneObject& soundHolder = runtime.CreateObject("SoundManager");
    SoundManager& sounds = soundHolder.Add<SoundManager>();
    sounds.IronBlast = SoundSlot(runtime, "IronBlast", soundHolder).Handle();
    sounds.HulkBlast = SoundSlot(runtime, "HulkBlast", soundHolder).Handle();
    sounds.ThorBlast = SoundSlot(runtime, "ThorBlast", soundHolder).Handle();
    sounds.CaptainBlast = SoundSlot(runtime, "CaptainBlast", soundHolder).Handle();
    sounds.ThanosBlast = SoundSlot(runtime, kThanosBlastClip, soundHolder).Handle();
    sounds.ButtonFx = SoundSlot(runtime, kButtonFxClip, soundHolder).Handle();
    runtime.CreateObject("KDManager").Add<KDManagerScript>();
    GameManager& gameManager = runtime.CreateObject("GameManager").Add<GameManager>();

    // The players' buttons and the live labels, each in its player's corner and colour.
    SceneObject* ammunition[4] = {};
    SceneObject* points[4] = {};
    for (const HeroInfo& info : kRoster) {
        const Corner& corner = kCorners[IndexOf(info.hero)];
        const Color colour = HeroColour(info.hero);
        const std::string name(info.name);
        SceneObject& button = runtime.CreateObject(name + "Button");
        button.ui = Place(corner.anchor, corner.anchor, {corner.side * 30, 0}, {260, 260});
        button.ui->offset.y = corner.anchor.y == 0 ? 30 : -30;
        button.image = Image{kRoundSprite, colour, 0.1f};
        button.touchButton = TouchButton{std::string(info.button)};
        const float labelX = corner.side * 320;
        const float labelY = corner.anchor.y == 0 ? 40 : -130;
        points[IndexOf(info.hero)] = &Label(
            runtime, name + "PointText", nullptr,
            Place(corner.anchor, corner.anchor, {labelX, labelY}, {240, 90}), "0", 64, colour);
        ammunition[IndexOf(info.hero)] = &Label(
            runtime, name + "LeftBulletText", nullptr,
            Place(corner.anchor, corner.anchor, {labelX, labelY + 90}, {240, 70}), "5", 44, colour);
    }
    SceneObject& countDown =
        Label(runtime, "CountDownText", nullptr, Place({0.5f, 0}, {0.5f, 0}, {0, 20}, {320, 150}),
              "Time\n100", 56, kWhite);
    SceneObject& home = Label(runtime, "HomeButton", nullptr,
                              Place({0.5f, 1}, {0.5f, 1}, {0, -20}, {200, 90}), "Home", 40, kWhite);
    home.image = Image{"", {0.3f, 0.3f, 0.38f, 0.9f}};
    home.button = Button{[&gameManager] { gameManager.MainMenu(); }};

    // The result panel, hidden until the clock runs out.
    SceneObject& overPanel = runtime.CreateObject("OverPanel");
    overPanel.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    overPanel.image = Image{"", {0.05f, 0.05f, 0.08f, 0.88f}};
    Label(runtime, "ResultTitle", &overPanel, Place({0.5f, 0}, {0.5f, 0}, {0, 60}, {900, 110}),
          "MATCH OVER", 80, kWhite);
    SceneObject* winners[4] = {};
    SceneObject* results[4] = {};
    for (const HeroInfo& info : kRoster) {
        const int i = IndexOf(info.hero);
        const std::string name(info.name);
        const Color colour = HeroColour(info.hero);
        winners[i] = &Label(runtime, "Winner" + name, &overPanel,
                            Place({0.5f, 0}, {0.5f, 0}, {-630.0f + 420 * i, 200}, {400, 80}),
                            std::string(info.colourWord) + " WINS", 52, colour);
        winners[i]->SetActive(false);
        results[i] = &Label(runtime, name + "Text", &overPanel,
                            Place({0.5f, 0}, {0.5f, 0}, {0, 420.0f + 90 * i}, {1100, 80}), "", 48,
                            colour, TextAlign::Left);
    }
    SceneObject& thanosWins = Label(runtime, "ThanosWinsText", &overPanel,
                                    Place({0.5f, 0}, {0.5f, 0}, {0, 300}, {800, 90}), "THANOS WINS",
                                    60, {0.75f, 0.45f, 0.9f, 1});
    thanosWins.SetActive(false);
    SceneObject& replay =
        Label(runtime, "Replay", &overPanel, Place({0.5f, 1}, {0.5f, 1}, {-220, -60}, {360, 120}),
              "Replay", 52, kWhite);
    replay.image = Image{"", {0.2f, 0.5f, 0.3f, 1}};
    replay.button = Button{[&gameManager] { gameManager.Replay(); }};
    SceneObject& mainMenu =
        Label(runtime, "MainMenu", &overPanel, Place({0.5f, 1}, {0.5f, 1}, {220, -60}, {360, 120}),
              "Main menu", 52, kWhite);
    mainMenu.image = Image{"", {0.3f, 0.3f, 0.5f, 1}};
    mainMenu.button = Button{[&gameManager] { gameManager.MainMenu(); }};
    overPanel.SetActive(false);

    // The controller, last: it needs every reference above.
    ButtonCrossScript& arena = runtime.CreateObject("ButtonCrossScript").Add<ButtonCrossScript>();
    arena.CaptureLevel = false;
    arena.HomeButton = home.Handle();
    arena.Thor = heroes[IndexOf(Hero::Thor)]->Handle();
    arena.Captain = heroes[IndexOf(Hero::Captain)]->Handle();
    arena.Hulk = heroes[IndexOf(Hero::Hulk)]->Handle();
    arena.Iron = heroes[IndexOf(Hero::Iron)]->Handle();
    arena.Thanos = thanos.enemy;
    arena.ThanosPointText = thanos.pointText;
    arena.ThanosPointText2 = thanos.pointText2;
    arena.SmartThanos = smartThanos.enemy;
    arena.Brick = brick;
    arena.BGnew = bgNew;
    arena.CountDownText = countDown.Handle();
    arena.OverPanel = overPanel.Handle();
    arena.ThanosWinsText = thanosWins.Handle();
    for (const HeroInfo& info : kRoster) {
        const int i = IndexOf(info.hero);
        ButtonCrossScript::HeroSeat seat = arena.SeatOf(info.hero);
        seat.bullet = ProjectileTemplate(info.hero);
        seat.ammunitionLabel = ammunition[i]->Handle();
        seat.pointLabel = points[i]->Handle();
        seat.resultLabel = results[i]->Handle();
        seat.winner = winners[i]->Handle();
    }
}

}  // namespace sb
