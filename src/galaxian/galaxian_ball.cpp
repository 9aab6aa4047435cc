#include "galaxian/galaxian_ball.h"

#include <array>
#include <cmath>

#include "galaxian/galaxian_manager.h"
#include "platform/runtime.h"
#include "settings/object_tags.h"
#include "sounds/sound_manager_galaxian.h"

namespace sb {

namespace {

// The serve's direction, by the draw.
constexpr std::array<Vec2, 4> kServeDirections{{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};

// A ball in a team's goal wall scores for the other team.
struct GoalWall {
    const char* tag;
    GalaxianTeam scorer;
};
constexpr std::array<GoalWall, 2> kGoalWalls{{
    {tags::kRightWall, GalaxianTeam::ThorHulk},
    {tags::kLeftWall, GalaxianTeam::IronCaptain},
}};

}  // namespace

GalaxianBall::GalaxianBall(bool aimed) : aimed_(aimed) {
    DefineMethod("Movement", [this] { Movement(); });
}

void GalaxianBall::OnCreated() {
    MyBody = Object().Handle();
}

void GalaxianBall::OnBeforeFirstFrame() {
    // A ball set up after the win never serves; the controller's win test removes it.
    const GalaxianManager* manager = GalaxianManager::instance.Get();
    if (manager && manager->IsGameOver) return;
    CallLater("Movement", kServeDelay);
}

void GalaxianBall::Movement() {
    const Vec2 direction = kServeDirections[Game().Rng().Range(0, 4)];
    if (SceneObject* body = MyBody.Get()) body->SetVelocity(direction * ServeForce());
}

void GalaxianBall::OnTriggerContact(const Contact& contact) {
    // A ball that has scored or been lost in this step is gone: touching a second zone in the
    // same step must neither score again nor serve a second ball.
    if (Object().IsDestroyed()) return;
    const std::string& tag = contact.other->tag;
    for (const GoalWall& wall : kGoalWalls)
        if (tag == wall.tag) Goal(wall.tag, wall.scorer);
    if (aimed_ && tag == tags::kGarbageController) {
        Object().Destroy();
        if (GalaxianManager* manager = GalaxianManager::instance.Get()) manager->InstantiateMe();
    }
}

void GalaxianBall::Goal(const char* wallTag, GalaxianTeam team) {
    if (aimed_) Game().DebugLog().Write(wallTag);
    GalaxianManager* manager = GalaxianManager::instance.Get();
    if (manager) manager->AddGoal(team);
    // Removed at the end of the step; the rest still runs.
    Object().Destroy();
    if (manager) {
        manager->InstantiateMe();
        manager->StartGoalBanner(team);
    }

    SoundManagerGalaxian* sounds = SoundManagerGalaxian::instance.Get();
    if (!aimed_) {
        if (sounds) sounds->PlayTempWInSound();
        return;
    }
    if (!manager) return;
    // The team's two scores: the goal sound below 10, the winning sounds at exactly 10 (the goal
    // that wins), nothing above.
    bool belowWin = true;
    bool atWin = false;
    for (const HeroInfo& info : kRoster) {
        if (info.team != team) continue;
        const float score = manager->ScoreOf(info.hero);
        belowWin = belowWin && score < GalaxianManager::kWinningScore;
        atWin = atWin || score == GalaxianManager::kWinningScore;
    }
    if (belowWin) {
        if (sounds) sounds->PlayTempWInSound();
    } else if (atWin) {
        if (sounds) sounds->PlayWinSound();
        Game().DebugLog().Write("WInSound");
    }
}

float BallMiirorScript::HitFactor(Vec2 ballPos, Vec2 racketPos, float racketHeight) {
    return (ballPos.y - racketPos.y) / racketHeight;
}

void BallMiirorScript::OnCollisionContact(const Contact& contact) {
    // Bounces off anything else are the physics engine's own.
    if (contact.other->tag != tags::kPallet) return;
    Game().DebugLog().Write("Pallet");
    const float f = HitFactor(XY(Object().Position()), XY(contact.other->Position()),
                              contact.otherBounds.Height());
    // The relative velocity is the paddle's minus the ball's; the paddles move only up and down,
    // so its x points away from the paddle.
    const float s = contact.relativeVelocity.x > 0 ? 1.0f : -1.0f;
    const float n = std::sqrt(f * f + 1);
    const Vec2 direction{s / n, f / n};
    speed += kSpeedStep;
    if (SceneObject* body = MyBody.Get()) body->SetVelocity(direction * speed * kReturnFactor);
    if (SoundManagerGalaxian* sounds = SoundManagerGalaxian::instance.Get())
        sounds->PlayPalletSound();
}

}  // namespace sb
