/*
 * Checks what happens when stones, shots, heroes, bricks, barriers and the enemy meet, how long a
 * stone lasts and how barriers turn. Most tests place a mover right on top of its target and run
 * one Step, so the contact is settled in that frame. Whether the mover survived is read through an
 * ObjectHandle, which tests false once its object is gone. Scores are then compared in the heroes'
 * points, the kill and death ledger and the enemy's static count, which is why the looping contact
 * tests reset class state before each match.
 */
#include <cmath>
#include <set>

#include "arena/arena_fixture.h"
#include "arena/barrier_script.h"
#include "arena/thanos_movement.h"
#include "arena/thanos_script_smart.h"

namespace sb {
namespace {

using test::ArenaFixture;

class Obstacles : public ArenaFixture {
  protected:
    const Template& StoneTemplate(int i) {
        return Named("Thanos").Get<ThanosEnemy>()->FirePrefabs[static_cast<std::size_t>(i)];
    }
    // Returns a handle and not a reference, because the stone may be destroyed before the test
    // looks at it again.
    ObjectHandle Stone(Vec3 at) { return runtime.Instantiate(StoneTemplate(0), at, 0).Handle(); }
    // Adds up both counters over all the heroes, so one comparison with zero shows that nobody was
    // credited or blamed.
    float KillsAndDeaths() {
        float sum = 0;
        for (const Hero hero : kHeroes) sum += Ledger().KillOf(hero) + Ledger().DeathOf(hero);
        return sum;
    }
};

TEST_F(Obstacles, AStoneKnocksOutTheHeroItTouchesAndScoresForThePlainEnemysCount) {
    for (const char* mode : {"Thanos", "SmartThanos"}) {
        for (const HeroInfo& victim : kRoster) {
            SCOPED_TRACE(std::string(mode) + " stone on " + std::string(victim.name));
            ResetClassState();
            runtime.Prefs() = PreferenceStore();
            Open({{mode, 41}});
            // The smart enemy's own templates: his stones count for the plain enemy's score.
            const ThanosEnemy& enemy = *Named(mode).Get<ThanosEnemy>();
            const ObjectHandle stone =
                runtime.Instantiate(enemy.FirePrefabs[5], HeroObject(victim.hero).Position(), 0)
                    .Handle();
            Step();
            EXPECT_FALSE(stone);
            // The whole roster is checked, so a stone that marked the wrong hero or several at
            // once would show up. A hit gives the victim one death and gives no hero a kill or a
            // point.
            for (const HeroInfo& hero : kRoster) {
                const bool hit = hero.hero == victim.hero;
                EXPECT_EQ(ButtonCrossScript::DiedOf(hero.hero), hit) << hero.name;
                EXPECT_EQ(Ledger().DeathOf(hero.hero), hit ? 1 : 0) << hero.name;
                EXPECT_EQ(Ledger().KillOf(hero.hero), 0) << hero.name;
                EXPECT_EQ(ButtonCrossScript::PointOf(hero.hero), 0) << hero.name;
            }
            EXPECT_EQ(ThanosMovement::ThanosPoint, 1);
            EXPECT_EQ(ThanosScriptSmart::ThanosPoint, 0);
            // The contact sets the knocked-out flag in one frame, and the hero is hidden in the
            // next.
            Step();
            EXPECT_FALSE(HeroObject(victim.hero).ActiveSelf()) << "taken away for the respawn";
        }
    }
}

TEST_F(Obstacles, WhatStonesShotsAndHeroesDoToWhatTheyMeet) {
    enum class Mover { Stone, Shot, Hero };
    // One contact and its outcome. The two scores also tell the check below who was knocked out:
    // thanosPoint above 0 means the hero, shooterPoint above 0 means the enemy.
    struct MeetCase {
        std::string name;
        Mover mover;
        std::string target;  // an object of the obstacle arena, or "Points" for a marker
        bool moverGone;
        float thanosPoint;
        std::int32_t shooterPoint;
    };
    const MeetCase cases[] = {
        {"a stone at a brick is removed and scores nothing", Mover::Stone, "BrickLeft", true, 0, 0},
        {"a stone flies over the barrier", Mover::Stone, "BarrierLeft", false, 0, 0},
        {"a stone flies over the enemy", Mover::Stone, "Thanos", false, 0, 0},
        {"a stone flies over a marker", Mover::Stone, "Points", false, 0, 0},
        {"a stone kills the hero", Mover::Stone, "hero", true, 1, 0},
        {"a shot at a brick is gone and scores nothing", Mover::Shot, "BrickTopRight", true, 0, 0},
        {"a shot at the barrier is gone and scores nothing", Mover::Shot, "BarrierRight", true, 0,
         0},
        {"a shot at the enemy scores two", Mover::Shot, "Thanos", true, 0, 2},
        {"a shot flies over a marker", Mover::Shot, "Points", false, 0, 0},
        {"a hero walking into the enemy changes nothing", Mover::Hero, "Thanos", false, 0, 0},
    };
    for (const MeetCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetClassState();
        runtime.Prefs() = PreferenceStore();
        Open({{"ObsLao", 1}});
        ASSERT_TRUE(Shown("Brick"));
        ASSERT_TRUE(Shown("BGnew"));
        ASSERT_TRUE(Shown("Thanos"));
        const Hero hero = InPlay()[0];
        // The hero and the markers need their own lookup: the hero is drawn at random, and markers
        // are found by tag. Index 4 needs at least five markers in the arena.
        SceneObject& target = c.target == "hero"     ? HeroObject(hero)
                              : c.target == "Points" ? *runtime.FindAllWithTag("Points")[4]
                                                     : Named(c.target);
        const Vec3 at = target.Position();
        ObjectHandle mover;
        if (c.mover == Mover::Stone) mover = Stone(at);
        if (c.mover == Mover::Shot)
            mover = runtime.Instantiate(Arena().SeatOf(hero).bullet, at, 0).Handle();
        if (c.mover == Mover::Hero) {
            HeroObject(hero).SetPosition(at);
            mover = HeroObject(hero).Handle();
        }
        Step();
        EXPECT_EQ(!mover, c.moverGone);
        EXPECT_TRUE(target.Handle()) << "nothing it meets is removed";
        EXPECT_EQ(ThanosMovement::ThanosPoint, c.thanosPoint);
        EXPECT_EQ(ButtonCrossScript::PointOf(hero), c.shooterPoint);
        // A hit on the enemy adds the same 2 to points and to kills; contacts that score nothing
        // leave both at 0.
        EXPECT_EQ(Ledger().KillOf(hero), static_cast<float>(c.shooterPoint));
        EXPECT_EQ(ThanosMovement::ThanosDied, c.shooterPoint > 0);
        EXPECT_EQ(ButtonCrossScript::DiedOf(hero), c.thanosPoint > 0);
        // Skipped for the two scoring contacts, which do change the ledger: a stone on the hero
        // adds a death, a shot at the enemy adds kills.
        if (c.shooterPoint == 0 && c.thanosPoint == 0) {
            EXPECT_EQ(KillsAndDeaths(), 0);
        }
    }
}

TEST_F(Obstacles, AnUntouchedStoneIsGoneTwoSecondsAfterItsFirstFrame) {
    Open({{"ObsLao", 1}});
    const ObjectHandle stone = Stone({30, 0, 0});
    Step();  // first frame
    // The age counts from the first frame: 118 more steps make 118 / 60 = 1.97 s, and two more
    // make 120 / 60 = 2.0 s.
    Step(118);
    EXPECT_TRUE(stone) << "1.97 s";
    Step(2);
    EXPECT_FALSE(stone) << "2.0 s";
}

TEST_F(Obstacles, BarriersTurnAHundredDegreesASecondAllInTheSenseOfTheLastToss) {
    std::set<bool> senses;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeding before Open makes the toss repeatable, so the twelve matches give the same
        // senses on every run.
        runtime.Rng().Seed(seed);
        runtime.Prefs() = PreferenceStore();
        Open({{"ObsLao", 2}});
        EXPECT_FALSE(Shown("Thanos")) << "two players with obstacles meet no enemy";
        SceneObject& left = Named("BarrierLeft");
        SceneObject& right = Named("BarrierRight");
        const float leftFrom = left.Rotation();
        const float rightFrom = right.Rotation();
        Wait(1.8);
        // Both barriers read one shared flag, so a single sign serves for the two. At 100 degrees
        // a second, 1.8 s gives a turn of 180.
        const float sense = BarrierScript::RotateRight ? 1.0f : -1.0f;
        EXPECT_NEAR(left.Rotation() - leftFrom, sense * 180, 0.01);
        EXPECT_NEAR(right.Rotation() - rightFrom, sense * 180, 0.01);
        senses.insert(BarrierScript::RotateRight);
    }
    // A set of bool holds at most two values, so a size of 2 means both senses came up among the
    // seeds.
    EXPECT_EQ(senses.size(), 2u) << "either sense, from match to match";
}

}  // namespace
}  // namespace sb
