/*
 * Lets computer-driven heroes play and judges them by the scores, deaths and painted bases they
 * leave behind. The tests open an arena with chosen preferences, let game time pass and then read
 * the class-wide points, the ledger or the base tags. Two of them compare the computer with a
 * control, either a hero left standing still or a seat nobody presses, so the result shows what
 * the computer adds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arena/arena_fixture.h"
#include "arena/computer_players.h"
#include "arena/thanos_movement.h"
#include "settings/object_tags.h"

namespace sb {
namespace {

using test::ArenaFixture;

class ComputerHeroes : public ArenaFixture {
  protected:
    ComputerPlayers& Computer() { return *Named("ComputerPlayers").Get<ComputerPlayers>(); }
    /// Bases painted in any hero's colour, and all bases.
    std::pair<int, int> Painted() {
        // Counts objects whose name starts with Base and which have a body, so a similarly named
        // object without one is left out. A base counts as painted once its tag is no longer the
        // neutral one.
        int painted = 0;
        int all = 0;
        runtime.ForEachObject([&](SceneObject& object) {
            if (object.name.rfind("Base", 0) != 0 || !object.HasBody()) return;
            ++all;
            painted += object.tag != tags::kNeutralBase;
        });
        return {painted, all};
    }
};

TEST_F(ComputerHeroes, FourOfThemAllScoreInABattleAndPaintMostOfTheCaptureField) {
    Open({{"HowManyPlayer", 4}, {"HardCore", 0}, {"ComputerSeats", 1}, {"HowManyPeople", 0}});
    Wait(100);
    ASSERT_TRUE(Arena().IsGameOver);
    int hits = 0;
    for (const HeroInfo& info : kRoster) {
        EXPECT_GT(ButtonCrossScript::PointOf(info.hero), 0) << info.name;
        // Summing the deaths of the four heroes gives the hits of the match, whoever fired.
        hits += static_cast<int>(Ledger().DeathOf(info.hero));
    }
    EXPECT_GE(hits, 20);

    Open({{"HowManyPlayer", 4}}, 1, kCapture);
    Wait(50);
    ASSERT_TRUE(Arena().IsGameOver);
    const auto [painted, all] = Painted();
    ASSERT_GT(all, 10);
    // This is a four-fifths share in whole numbers: of 15 bases, at least 12 must be painted.
    EXPECT_GE(painted * 5, all * 4) << painted << " of " << all;
}

TEST_F(ComputerHeroes, OneStepsOutOfTheWayOfShotsThatHitAHeroStandingStill) {
    // Shots at Iron from eight sides, 5 units off: all hit him while a person leaves him be.
    const auto shotsThatHit = [this](bool computer) {
        int hits = 0;
        for (int side = 0; side < 8; ++side) {
            ResetClassState();
            Open({{"HowManyPlayer", 4}, {"ComputerSeats", computer ? 1 : 0}, {"HowManyPeople", 3}},
                 30);
            SceneObject& iron = HeroObject(Hero::Iron);
            // The sides are 45 degrees apart, starting at 10, so the shots come from 10, 55, 100
            // and on to 325 degrees.
            const Vec2 from = FacingFromDegrees(45.0f * static_cast<float>(side) + 10) * 5;
            const Vec3 at = iron.Position();
            SceneObject& shot =
                runtime.Instantiate(Arena().BulletThor, {at.x + from.x, at.y + from.y, 0}, 0);
            // The offset is 5 units long, so dividing by 5 makes it a direction and the minus sign
            // points it back at Iron at full bullet speed.
            shot.SetVelocity(from * (-Arena().BulletSpeed / 5));
            Wait(1.5);
            // A side adds at most one, however often Iron dies in it.
            hits += Ledger().IronDeath > 0;
        }
        return hits;
    };
    // The control has to hit from every side, or few hits against the computer would prove
    // nothing.
    EXPECT_EQ(shotsThatHit(false), 8);
    EXPECT_LE(shotsThatHit(true), 1);
}

TEST_F(ComputerHeroes, OneOutscoresTheEnemyAndASeatNobodyPresses) {
    Open({{"Thanos", 21}});
    const std::vector<Hero> open = InPlay();
    ASSERT_EQ(open.size(), 2u);
    // The other open seat keeps no driver, which makes it the baseline for the comparison below.
    Computer().TakeSeat(open[1]);
    EXPECT_TRUE(Computer().Drives(open[1]));
    EXPECT_FALSE(Computer().Drives(open[0]));
    Wait(60);
    EXPECT_GT(ButtonCrossScript::PointOf(open[1]), ButtonCrossScript::PointOf(open[0]) + 3);
    EXPECT_GT(static_cast<float>(ButtonCrossScript::PointOf(open[1])), ThanosMovement::ThanosPoint);
}

}  // namespace
}  // namespace sb
