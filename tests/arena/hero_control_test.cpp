/*
 * Checks how one button drives a hero: holding walks along the current facing, letting go fires
 * and resumes the spin, and a new press reverses the spin. Input set by Hold and Release takes
 * effect in the next Step. The tests compare the scene object (position, angle, animation flag)
 * with the movement classes' static direction flags and their instance's CanRotate. The last test
 * sets the knocked-out flag by hand to see which of these effects survive while the hero is away.
 */
#include <cmath>

#include "arena/arena_fixture.h"
#include "sounds/sound_manager.h"

namespace sb {
namespace {

using test::ArenaFixture;

class HeroControl : public ArenaFixture {
  protected:
    void SetUp() override { Open({{"HowManyPlayer", 4}}); }
    int BlastPlays(Hero hero) { return SoundManager::instance->BlastOf(hero)->sound->Plays(); }
};

TEST_F(HeroControl, HoldWalksAlongTheFacingAtMoveSpeedWithoutSpinningThenReleaseSpinsAgain) {
    SceneObject& thor = HeroObject(Hero::Thor);
    Hold(Hero::Thor);
    Step();  // the spin may still take one step in the frame the button goes down
    const Vec3 from = thor.Position();
    const float angle = thor.Rotation();
    const Vec2 facing = thor.Facing();
    Wait(1);
    EXPECT_FLOAT_EQ(thor.Rotation(), angle) << "no spin while held";
    EXPECT_NEAR(thor.Position().x - from.x, facing.x * 2, 1e-3);
    EXPECT_NEAR(thor.Position().y - from.y, facing.y * 2, 1e-3);
    EXPECT_TRUE(thor.animation.GetBool("Cthor"));
    EXPECT_FALSE(ThorMovement::instance->CanRotate);

    Release(Hero::Thor);
    Step();
    EXPECT_FALSE(thor.animation.GetBool("Cthor"));
    EXPECT_TRUE(ThorMovement::instance->CanRotate);
    Step(60);
    // The release frame may already turn the hero once, so 60 or 61 turns of 5 degrees give 300 or
    // 305, both within 6. The absolute value is taken because the direction depends on the press.
    // The raw difference relies on Rotation() not wrapping at 360.
    EXPECT_NEAR(std::abs(thor.Rotation() - angle), 300, 6) << "300 degrees a second";
}

TEST_F(HeroControl, EveryPressReversesTheSpinAndOnlyItsOwnHero) {
    const bool thorBefore = ThorMovement::RotateRightThor;
    const bool hulkBefore = HulkMovement::RotateRightHulk;
    Tap(Hero::Thor);
    EXPECT_NE(ThorMovement::RotateRightThor, thorBefore);
    EXPECT_EQ(HulkMovement::RotateRightHulk, hulkBefore);
    Step(60);  // enough to refill the shot
    Tap(Hero::Thor);
    EXPECT_EQ(ThorMovement::RotateRightThor, thorBefore);

    // The spin then turns the new way.
    SceneObject& thor = HeroObject(Hero::Thor);
    const float angle = thor.Rotation();
    Step();
    // A true flag means the angle grows, a false one that it shrinks.
    EXPECT_EQ(thor.Rotation() > angle, ThorMovement::RotateRightThor);
}

TEST_F(HeroControl, TwoPlayersHoldingAtOnceBothWalk) {
    const Vec3 thor = HeroObject(Hero::Thor).Position();
    const Vec3 iron = HeroObject(Hero::Iron).Position();
    const Vec3 hulk = HeroObject(Hero::Hulk).Position();
    Hold(Hero::Thor);
    Hold(Hero::Iron);
    Wait(0.5);
    EXPECT_NE(HeroObject(Hero::Thor).Position().x, thor.x);
    EXPECT_NE(HeroObject(Hero::Iron).Position().x, iron.x);
    EXPECT_EQ(HeroObject(Hero::Hulk).Position().x, hulk.x);
}

TEST_F(HeroControl, ReleasesAreHandledIronFirstAndEachFiresWithItsOwnBlast) {
    for (const HeroInfo& info : kRoster) Hold(info.hero);
    Step();
    // All the buttons go up before a single Step, so the arena itself picks the order in which it
    // handles them.
    for (const HeroInfo& info : kRoster) Release(info.hero);
    Step();
    std::vector<std::string> order;
    // New clones follow older ones in the hierarchy, so their order there shows the order of
    // firing.
    for (SceneObject* object : runtime.ObjectsInHierarchyOrder())
        if (object->name.ends_with("(Clone)")) order.push_back(object->name);
    EXPECT_EQ(order, (std::vector<std::string>{"BulletIron(Clone)", "BulletHulk(Clone)",
                                               "BulletCaptain(Clone)", "BulletThor(Clone)"}));
    for (const HeroInfo& info : kRoster) EXPECT_EQ(BlastPlays(info.hero), 1) << info.name;
}

TEST_F(HeroControl, AKnockedOutHerosReleaseOnlyEndsTheWalkPoseAndResumesTheSpin) {
    SceneObject& captain = HeroObject(Hero::Captain);
    Hold(Hero::Captain);
    Step();
    ButtonCrossScript::CaptainDied = true;
    Step();  // taken away
    ASSERT_FALSE(captain.ActiveSelf());
    const Vec3 at = captain.Position();
    const bool direction = CaptainMovement::RotateRightCaptain;
    // Held, pressed again and released three times while away: none of it counts.
    for (int i = 0; i < 3; ++i) Tap(Hero::Captain);
    // While he is away a press does not reverse the spin, and a release neither fires nor touches
    // the meter, which still reads a full 5. The release does clear the pose flag and hand back
    // the spin, so he does not return stuck in his walk.
    EXPECT_EQ(CaptainMovement::RotateRightCaptain, direction);
    EXPECT_FLOAT_EQ(captain.Position().x, at.x);
    EXPECT_EQ(BlastPlays(Hero::Captain), 0);
    EXPECT_FLOAT_EQ(Arena().CurrentCaptainBullet, 5) << "no ammunition spent";
    EXPECT_TRUE(Projectiles(Hero::Captain).empty());
    EXPECT_FALSE(captain.animation.GetBool("Ccaptain"));
    EXPECT_TRUE(CaptainMovement::instance->CanRotate);

    // Three seconds cover the time away; the unspent meter then lets the first tap fire.
    Wait(3);
    ASSERT_TRUE(captain.ActiveSelf());
    Tap(Hero::Captain);
    EXPECT_EQ(Projectiles(Hero::Captain).size(), 1u) << "fires at once after the return";
}

}  // namespace
}  // namespace sb
