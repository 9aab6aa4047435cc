/*
 * Checks when letting go of the button becomes a shot, using Thor in a four-player arena that
 * SetUp opens. Hold and Release set the input and the next frame acts on it, while Tap runs its
 * own frames. Results are read from the charge meter, the projectiles alive and the play count of
 * the blast sound, mostly as differences or totals from a fresh match.
 */
#include "arena/arena_fixture.h"
#include "sounds/sound_manager.h"

namespace sb {
namespace {

using test::ArenaFixture;

class Firing : public ArenaFixture {
  protected:
    void SetUp() override { Open({{"HowManyPlayer", 4}}); }
    int ThorBlasts() { return SoundManager::instance->ThorBlast->sound->Plays(); }
};

TEST_F(Firing, TheRechargeOfTheReleaseFrameDecidesAndOnlyAboveOneFires) {
    struct Case {
        float meterBefore;  // the recharge of the release frame adds 0.25
        bool fires;
        float meterAfter;
    };
    const Case cases[] = {
        {0.75f, false, 1.0f},  // exactly 1: not enough
        {0.76f, true, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meterBefore);
        Hold(Hero::Thor);
        Step();
        // Set after the press frame, so that just the release frame's recharge is added. 0.75 and
        // 0.25 are exact in binary, so the first case lands on exactly 1 and keeps it; the second
        // reaches 1.01, fires and pays 1.
        Arena().CurrentThorBullet = c.meterBefore;
        const int blasts = ThorBlasts();
        const std::size_t shots = Projectiles(Hero::Thor).size();
        Release(Hero::Thor);
        runtime.Frame(0.25f);
        EXPECT_EQ(ThorBlasts() - blasts, c.fires ? 1 : 0);
        EXPECT_EQ(Projectiles(Hero::Thor).size() - shots, c.fires ? 1u : 0u);
        EXPECT_NEAR(Arena().CurrentThorBullet, c.meterAfter, 1e-5);
    }
}

TEST_F(Firing, AFullMeterGivesFiveQuickShotsThenAPauseOfAlmostASecond) {
    for (int i = 0; i < 5; ++i) Tap(Hero::Thor);
    EXPECT_EQ(Projectiles(Hero::Thor).size(), 5u);
    EXPECT_EQ(ThorBlasts(), 5);
    EXPECT_EQ(Text("ThorLeftBulletText"), "1") << "the label is refreshed before the shot";
    Step();
    EXPECT_EQ(Text("ThorLeftBulletText"), "0");
    Tap(Hero::Thor);
    EXPECT_EQ(Projectiles(Hero::Thor).size(), 5u) << "a sixth release fires nothing";
    EXPECT_EQ(ThorBlasts(), 5) << "and plays nothing";
    // The meter gains 1 a second, so 0.8 s together with the frames of the taps carries it past 1.
    Wait(0.8);
    Tap(Hero::Thor);
    EXPECT_EQ(ThorBlasts(), 6) << "the meter climbed above 1 again";
    EXPECT_EQ(Text("HulkLeftBulletText"), "5") << "other meters untouched";
}

TEST_F(Firing, AProjectileLeavesTheHerosCentreAlongItsFacingAtTheRelease) {
    SceneObject& thor = HeroObject(Hero::Thor);
    Hold(Hero::Thor);
    Step();
    const Vec3 at = thor.Position();
    const Vec2 facing = thor.Facing();
    Release(Hero::Thor);
    Step();
    ASSERT_EQ(Projectiles(Hero::Thor).size(), 1u);
    SceneObject& shot = *Projectiles(Hero::Thor)[0];
    EXPECT_EQ(shot.tag, "FireThor");
    EXPECT_FLOAT_EQ(shot.Rotation(), 0);
    EXPECT_NEAR(shot.Velocity().x, facing.x * 5, 1e-4);
    EXPECT_NEAR(shot.Velocity().y, facing.y * 5, 1e-4);
    Step(30);  // the hero spins on; the shot does not follow
    // Thirty steps are half a second, so the shot has flown 2.5 units. The tolerance is a little
    // over one frame of flight, 5 / 60 = 0.083.
    EXPECT_NEAR(shot.Position().x, at.x + facing.x * 5 * 0.5f, 0.1f);
    EXPECT_NEAR(shot.Position().y, at.y + facing.y * 5 * 0.5f, 0.1f);
}

}  // namespace
}  // namespace sb
