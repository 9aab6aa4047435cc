/*
 * Fires projectiles at a tagged target lying on the same spot and checks what a physics step makes
 * of the contact: whether the shot is gone, who scores, who is knocked out and what the ledger
 * records. Arena() opens a scene with the wanted tag, Shoot() adds a shot, and Step() lets them
 * touch. Scores, knock-outs and the ledger pointer are class-wide and outlive a scene, so Arena()
 * resets them first.
 */
#include "arena/button_cross_script.h"
#include "arena/hero_projectile.h"
#include "arena/kill_ledger.h"
#include "scenes/game_state.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

using test::SceneFixture;

class Projectiles : public SceneFixture {
  protected:
    Projectiles() {
        ResetClassState();
        // Scene 0 has a ledger, scene 1 has none; both hold one target tagged `targetTag_`.
        for (const bool withLedger : {true, false}) {
            // The lambda reads targetTag_ when the scene is loaded, not when it is added here, so
            // Arena() has to set the tag before it loads.
            runtime.AddScene(withLedger ? 0 : 1, "Test", [this, withLedger](Runtime& game) {
                if (withLedger) game.CreateObject("Ledger").Add<KDManagerScript>();
                SceneObject& target = game.CreateObject("Target");
                target.tag = targetTag_;
                BodyDef body;
                body.kind = BodyKind::Kinematic;
                body.collider.trigger = true;
                target.AddBody(body);
            });
        }
    }
    ~Projectiles() override { ResetClassState(); }

    /// A fresh scene with a target carrying `tag` at the origin.
    void Arena(const std::string& tag, bool withLedger = true) {
        ResetClassState();
        targetTag_ = tag;
        runtime.LoadSceneNow(withLedger ? 0 : 1);
    }
    SceneObject& Shoot(Hero owner, Vec3 at = {}) {
        SceneObject& shot = runtime.CreateObject("Shot");
        shot.SetPosition(at);
        BodyDef body;
        body.collider.shape = ColliderShape::Circle;
        body.collider.radius = 0.15f;
        body.collider.trigger = true;
        shot.AddBody(body);
        AddProjectileRule(shot, owner);
        return shot;
    }
    // Only valid in scene 0: without a ledger the instance is null and this would dereference it.
    KDManagerScript& Ledger() { return *KDManagerScript::instance; }

  private:
    std::string targetTag_;
};

TEST_F(Projectiles, HitRuleScoresOnlyOtherHeroesAndStopsAtBricks) {
    // "thor" checks that case counts and the last entry is an empty tag, so a hero's tag must
    // match exactly. Of these eight, only Brick stops a shot.
    const std::string otherTags[] = {"Brick",   "FireThor", "FireIron", "Stone",
                                     "BaseRed", "Points",   "thor",     ""};
    for (const HeroInfo& owner : kRoster) {
        for (const HeroInfo& victim : kRoster) {
            SCOPED_TRACE(std::string(owner.name) + " shoots " + std::string(victim.name));
            Arena(std::string(victim.heroTag));
            // A handle, not the reference, is kept because a hit destroys the object; the handle
            // then tests false.
            const ObjectHandle shot = Shoot(owner.hero).Handle();
            Step();
            const bool hit = owner.hero != victim.hero;
            EXPECT_EQ(!shot, hit) << "gone after a hit, passes over its own hero";
            EXPECT_EQ(ButtonCrossScript::DiedOf(victim.hero), hit);
            EXPECT_EQ(ButtonCrossScript::PointOf(owner.hero), hit ? 1 : 0);
            EXPECT_EQ(Ledger().KillOf(owner.hero), hit ? 1 : 0);
            EXPECT_EQ(Ledger().DeathOf(victim.hero), hit ? 1 : 0);
            if (hit) {
                EXPECT_EQ(Ledger().KillOf(victim.hero), 0);
                EXPECT_EQ(Ledger().DeathOf(owner.hero), 0);
                EXPECT_EQ(ButtonCrossScript::PointOf(victim.hero), 0);
            }
        }
        for (const std::string& tag : otherTags) {
            SCOPED_TRACE(std::string(owner.name) + " touches '" + tag + "'");
            Arena(tag);
            const ObjectHandle shot = Shoot(owner.hero).Handle();
            Step();
            EXPECT_EQ(!shot, tag == "Brick");
            for (const HeroInfo& hero : kRoster) {
                EXPECT_EQ(ButtonCrossScript::PointOf(hero.hero), 0);
                EXPECT_FALSE(ButtonCrossScript::DiedOf(hero.hero));
                EXPECT_EQ(Ledger().KillOf(hero.hero) + Ledger().DeathOf(hero.hero), 0);
            }
        }
    }
}

TEST_F(Projectiles, TwoShotsTouchingTheSameHeroInOneStepBothCount) {
    // The first hit already marks the hero as died, yet the later ones must still count: Thor's
    // two shots and Iron's one give 2 and 1 points and 2 + 1 = 3 deaths.
    Arena("Captain");
    Shoot(Hero::Thor);
    Shoot(Hero::Iron);
    Shoot(Hero::Thor);
    Step();
    EXPECT_EQ(ButtonCrossScript::ThorPoint, 2);
    EXPECT_EQ(ButtonCrossScript::IronPoint, 1);
    EXPECT_EQ(Ledger().CaptainDeath, 3);
    EXPECT_EQ(Ledger().ThorKill, 2);
    EXPECT_TRUE(ButtonCrossScript::CaptainDied);
}

TEST_F(Projectiles, WithoutALedgerAHitStillScoresAndKnocksOut) {
    Arena("Hulk", false);
    EXPECT_FALSE(KDManagerScript::instance);
    const ObjectHandle shot = Shoot(Hero::Captain).Handle();
    Step();
    EXPECT_FALSE(shot);
    EXPECT_EQ(ButtonCrossScript::CaptainPoint, 1);
    EXPECT_TRUE(ButtonCrossScript::HulkDied);
}

TEST_F(Projectiles, AnUntouchedShotIsGoneTwoSecondsAfterItsFirstFrame) {
    Arena("Thor");
    // At x = 20 the shot is clear of the target at the origin, so age alone can end it. After the
    // first frame, 118 more make 118 / 60 = 1.97 s, and another two reach 120 / 60 = 2 s.
    const ObjectHandle shot = Shoot(Hero::Hulk, {20, 0, 0}).Handle();
    Step();  // first frame
    Step(118);
    EXPECT_TRUE(shot) << "1.97 s";
    Step(2);
    EXPECT_FALSE(shot) << "2.0 s";
}

}  // namespace
}  // namespace sb
