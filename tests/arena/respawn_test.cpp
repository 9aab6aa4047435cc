/*
 * Knocks heroes out by setting their died flag directly and follows them through absence and
 * return. The flag is read at the next frame: the hero is hidden, a return place is drawn and one
 * sequence counts off three seconds, then shows the hero and clears the flag. FramesAway() steps
 * the game until that return, so it has to be called after the frame that hides the hero.
 */
#include <algorithm>
#include <cmath>

#include "arena/arena_fixture.h"

namespace sb {
namespace {

using test::ArenaFixture;

class Respawn : public ArenaFixture {
  protected:
    void SetUp() override { Open({{"HowManyPlayer", 4}}); }
    int Sequences(const std::string& name) {
        return runtime.Sequences().CountNamed(Named("ButtonCrossScript"), name);
    }
    /// Frames from now until `hero` is shown again (at most 10 s).
    int FramesAway(Hero hero) {
        int frames = 0;
        // The cap keeps a hero who never returns from hanging the test. A hero already shown gives
        // 0.
        while (!HeroObject(hero).ActiveSelf() && frames < 600) {
            Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(Respawn, AHitHeroGoesAtItsNextFrameAndIsBackThreeSecondsLaterWithOneSequence) {
    SceneObject& iron = HeroObject(Hero::Iron);
    Arena().CurrentIronBullet = 3.5f;
    ButtonCrossScript::IronDied = true;  // as a hit in the physics step would
    Step();
    ASSERT_FALSE(iron.ActiveSelf());
    const Vec3 drawn = iron.Position();
    int most = 0;
    for (int i = 0; i < 170; ++i) {
        Step();
        // Sampled on each frame, because the flag stays set while Iron is away and a second
        // sequence started by it could come and go.
        most = std::max(most, Sequences("IronActivity"));
        EXPECT_TRUE(ButtonCrossScript::IronDied);
    }
    EXPECT_EQ(most, 1) << "one respawn per death";
    EXPECT_FLOAT_EQ(Arena().CurrentIronBullet, 3.5f) << "the meter stands still while away";
    EXPECT_EQ(FramesAway(Hero::Iron), 10) << "180 frames after the frame that took it away";
    EXPECT_FALSE(ButtonCrossScript::IronDied);
    EXPECT_EQ(Sequences("IronActivity"), 0);
    EXPECT_FLOAT_EQ(iron.Position().x, drawn.x) << "at the place drawn when it left";
    EXPECT_FLOAT_EQ(iron.Position().y, drawn.y);

    // Hit again right after its return: away for the full 3 s again.
    Step();
    ButtonCrossScript::IronDied = true;
    Step();
    ASSERT_FALSE(iron.ActiveSelf());
    EXPECT_EQ(FramesAway(Hero::Iron), 180);
}

TEST_F(Respawn, HeroesComeBackAnywhereInsideTheVisibleArenaInsetByTwo) {
    struct Screen {
        int width, height;
        float xBound, yBound;
    };
    // Bounds are half the view less 2: height 5 - 2 = 3, and width 5 * 1920 / 1080 - 2 = 6.8889,
    // or 5 * 1 - 2 = 3 on the square screen.
    for (const Screen screen : {Screen{1920, 1080, 6.8889f, 3}, Screen{800, 800, 3, 3}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        runtime.ScreenSize() = {screen.width, screen.height};
        Step();
        EXPECT_NEAR(Arena().XBound, screen.xBound, 1e-3);
        EXPECT_NEAR(Arena().YBound, screen.yBound, 1e-3);
        float widest = 0;
        float highest = 0;
        for (int death = 0; death < 40; ++death) {
            Arena().CurrentTime = 100;  // forty deaths outlast one match
            ButtonCrossScript::HulkDied = true;
            Step();
            const Vec3 at = HeroObject(Hero::Hulk).Position();
            EXPECT_LE(std::abs(at.x), screen.xBound + 1e-4);
            EXPECT_LE(std::abs(at.y), screen.yBound + 1e-4);
            EXPECT_EQ(at.z, 0);
            widest = std::max(widest, std::abs(at.x));
            highest = std::max(highest, std::abs(at.y));
            // Waits for the return, so the next death again starts from a hero in play.
            FramesAway(Hero::Hulk);
        }
        EXPECT_GT(widest, screen.xBound * 0.7f) << "the whole width is used";
        EXPECT_GT(highest, screen.yBound * 0.7f);
    }
}

}  // namespace
}  // namespace sb
