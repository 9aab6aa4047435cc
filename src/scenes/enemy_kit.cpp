#include "scenes/enemy_kit.h"

#include <algorithm>
#include <string>

#include "arena/barrier_script.h"
#include "arena/brick_script.h"
#include "arena/stone_script.h"
#include "arena/thanos_movement.h"
#include "arena/thanos_script_smart.h"
#include "platform/runtime.h"
#include "scenes/enemy_art.h"
#include "scenes/game_art.h"
#include "scenes/ui_builders.h"
#include "settings/object_tags.h"

namespace sb {

namespace {

constexpr Color kWhite{1, 1, 1, 1};
// Drawn above the heroes (1) and their shots (2): he is the one everybody watches.
constexpr int kEnemyOrder = 3;
constexpr int kStoneOrder = 4;
constexpr float kEnemySize = 1.5f;
constexpr float kEnemyRadius = 0.6f;
// Just outside his collider, so a stone starts clear of him; it flies at 5 times this, 4.5
// units a second, and so 9 units in its 2 seconds.
constexpr float kShootPointDistance = 0.9f;
// The six lines of a volley, degrees from his facing: 60 apart and half a step off his facing,
// so that the heroes' starting corners, 60 degrees off the vertical, lie between two lines.
constexpr float kShootPointStep = 60;
constexpr float kShootPointOffset = 30;
constexpr float kStoneSize = 0.6f;
constexpr float kStoneRadius = 0.22f;
constexpr float kMarkerSize = 0.6f;
constexpr float kMarkerRadius = 0.2f;
// Long enough to matter, short enough to clear the posts above and below while it turns.
constexpr Vec2 kBarrierSize{2.2f, 0.3f};
// The obstacle set reaches this far either side of the middle (the side walls' outer ends), and
// stays this far in from the screen's edges: on a screen narrower than that it is drawn smaller,
// the same set in the same proportions.
constexpr float kObstaclesHalfWidth = 4.6f;
constexpr float kObstaclesEdgeRoom = 0.3f;

// The body of an enemy: dynamic, so that its contacts with the static markers are reported,
// and a trigger without gravity, so nothing pushes it and it goes only where it is placed.
BodyDef EnemyBody() {
    return CircleTrigger(BodyKind::Dynamic, kEnemyRadius);
}

Template StoneTemplate(int index) {
    return Template{"Stone" + std::to_string(index + 1), [index](SceneObject& stone) {
                        stone.tag = tags::kStone;
                        // The light grey gem takes the stone's own colour.
                        stone.sprite = SpriteDrawing{
                            art::kStone, StoneColour(index), {kStoneSize, kStoneSize}, kStoneOrder};
                        stone.sprite->trailCount = 4;
                        stone.sprite->trailSeconds = 0.12f;
                        BodyDef body = CircleTrigger(BodyKind::Dynamic, kStoneRadius);
                        body.bullet = true;
                        stone.AddBody(body);
                        stone.Add<StoneScript>();
                    }};
}

Template MarkerTemplate() {
    return Template{
        "Points", [](SceneObject& marker) {
            marker.tag = tags::kPoints;
            marker.sprite = SpriteDrawing{art::kTurnMarker, kWhite, {kMarkerSize, kMarkerSize}, -5};
            marker.AddBody(CircleTrigger(BodyKind::Static, kMarkerRadius));
        }};
}

// Narrow enough that the count under the clock stands clear of the obstacles' top posts.
constexpr float kPointLabelWidth = 220;

// A point label with a caption above it, so players know whose count it is.
SceneObject& PointLabel(Runtime& runtime, const std::string& name, const std::string& caption,
                        Vec2 anchor, float offsetY, Color colour) {
    SceneObject& label =
        Label(runtime, name, nullptr, Place(anchor, anchor, {0, offsetY}, {kPointLabelWidth, 80}),
              "0", 56, colour);
    label.text->display = true;
    SceneObject& words = Label(runtime, name + "Caption", &label,
                               Place({0.5f, 0}, {0.5f, 1}, {0, 6}, {360, 40}), caption, 28, colour);
    // Between the corners of a portrait screen.
    words.portraitUi = Place({0.5f, 0}, {0.5f, 1}, {0, 6}, {260, 40});
    words.text->display = true;
    label.SetActive(false);
    return label;
}

// The enemy object with his kit; `Enemy` is ThanosMovement or ThanosScriptSmart.
template <class Enemy>
EnemyObjects MakeEnemy(Runtime& runtime, const std::string& name, const char* sprite,
                       const std::string& caption, Color colour, float angle) {
    SceneObject& self = runtime.CreateObject(name);
    self.SetRotation(angle);
    self.sprite = SpriteDrawing{sprite, kWhite, {kEnemySize, kEnemySize}, kEnemyOrder};
    self.AddBody(EnemyBody());
    Enemy& enemy = self.Add<Enemy>();
    for (int i = 0; i < ThanosEnemy::kVolley; ++i) {
        SceneObject& point = runtime.CreateObject("ShootPoint" + std::to_string(i + 1), &self);
        const Vec2 out =
            FacingFromDegrees(kShootPointOffset + kShootPointStep * static_cast<float>(i)) *
            kShootPointDistance;
        point.SetLocalPosition({out.x, out.y, 0});
        enemy.ShootPoints.push_back(point.Handle());
        enemy.FirePrefabs.push_back(StoneTemplate(i));
    }
    enemy.PointsPrefab = MarkerTemplate();
    // One count under the clock and one above the home button, readable from either side.
    SceneObject& top = PointLabel(runtime, name + "PointText", caption, {0.5f, 0}, 220, colour);
    SceneObject& bottom =
        PointLabel(runtime, name + "PointText2", caption, {0.5f, 1}, -140, colour);
    enemy.ThanosPointText = top.Handle();
    enemy.ThanosPointText2 = bottom.Handle();
    self.SetActive(false);
    return {self.Handle(), top.Handle(), bottom.Handle()};
}

SceneObject& MakeBrick(Runtime& runtime, SceneObject& set, const std::string& name, Vec2 at,
                       Vec2 size) {
    SceneObject& brick = runtime.CreateObject(name, &set);
    brick.tag = tags::kBrick;
    brick.SetLocalPosition({at.x, at.y, 0});
    // The picture is tall; a wide brick is the same picture turned a quarter.
    const bool wide = size.x > size.y;
    brick.SetLocalRotation(wide ? 90.0f : 0.0f);
    brick.sprite = SpriteDrawing{art::kBrick, kWhite, wide ? Vec2{size.y, size.x} : size, 0};
    BodyDef body;
    body.kind = BodyKind::Static;
    body.collider.size = wide ? Vec2{size.y, size.x} : size;
    body.collider.trigger = true;
    brick.AddBody(body);
    brick.Add<BrickScript>();
    return brick;
}

}  // namespace

EnemyObjects MakeThanos(Runtime& runtime) {
    // Facing up like the heroes' layout: his first volley, fired from the middle, passes
    // between the four starting corners instead of through two of them.
    return MakeEnemy<ThanosMovement>(runtime, "Thanos", art::kThanos, "THANOS", kEnemyColour, 0);
}

EnemyObjects MakeSmartThanos(Runtime& runtime) {
    return MakeEnemy<ThanosScriptSmart>(runtime, "SmartThanos", art::kThanosSmart, "SMART THANOS",
                                        kSmartEnemyColour, 0);
}

ObjectHandle MakeObstacles(Runtime& runtime) {
    SceneObject& set = runtime.CreateObject("Brick");
    set.tag = tags::kBrick;
    // Measured on the screen the arena opens on, as the heroes' starts are.
    const float scale = std::clamp(
        (runtime.VisibleHalfWidth() - kObstaclesEdgeRoom) / kObstaclesHalfWidth, 0.1f, 1.0f);
    const auto brick = [&](const std::string& name, Vec2 at, Vec2 size) {
        MakeBrick(runtime, set, name, at * scale, size * scale);
    };
    // Cover between the heroes' corners: two walls across each side's column, and four
    // posts between the two top corners and the two bottom ones, clear of the middle column
    // where the enemy's count stands.
    brick("BrickLeft", {-3.7f, 0}, {1.8f, 0.6f});
    brick("BrickRight", {3.7f, 0}, {1.8f, 0.6f});
    brick("BrickTopLeft", {-1.5f, 2.1f}, {0.6f, 1.6f});
    brick("BrickTopRight", {1.5f, 2.1f}, {0.6f, 1.6f});
    brick("BrickBottomLeft", {-1.5f, -2.1f}, {0.6f, 1.6f});
    brick("BrickBottomRight", {1.5f, -2.1f}, {0.6f, 1.6f});
    // Two barriers turn between the posts; they stop hero shots (by the tag) but let stones
    // through.
    const Vec2 barrierSize = kBarrierSize * scale;
    for (const float x : {-1.5f, 1.5f}) {
        SceneObject& barrier = runtime.CreateObject(x < 0 ? "BarrierLeft" : "BarrierRight", &set);
        barrier.tag = tags::kBrick;
        barrier.SetLocalPosition({x * scale, 0, 0});
        barrier.sprite = SpriteDrawing{art::kBarrier, kWhite, barrierSize, 0};
        BodyDef body;
        body.kind = BodyKind::Kinematic;
        body.collider.size = barrierSize;
        body.collider.trigger = true;
        barrier.AddBody(body);
        barrier.Add<BarrierScript>();
    }
    set.SetActive(false);
    return set.Handle();
}

ObjectHandle MakeObstacleScenery(Runtime& runtime) {
    SceneObject& scenery = Backdrop(runtime, "BGnew", art::kBackgroundCourtyard);
    scenery.SetActive(false);
    return scenery.Handle();
}

}  // namespace sb
