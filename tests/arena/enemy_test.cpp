/*
 * Checks the two enemies, one that walks and one that stands, from their arrival in a match to its
 * end or abandonment. The fixture reaches both through their common ThanosEnemy type and picks the
 * matching class-wide flags by object name, so many tests run the same steps for each. Tests place
 * objects directly and advance single frames, because the timings checked are exact to one frame.
 * Class-wide state outlives a scene, so tests that open several matches reset it and the
 * preferences first. The last test replays a script on its own runtime to compare whole outputs.
 */
#include <cmath>
#include <set>
#include <sstream>

#include "app/script_runner.h"
#include "arena/arena_fixture.h"
#include "arena/stone_script.h"
#include "arena/thanos_movement.h"
#include "arena/thanos_script_smart.h"

namespace sb {
namespace {

using test::ArenaFixture;
using Roster = std::vector<Hero>;

// Short names for the roster sets below, where each list is in the order InPlay returns.
constexpr Hero T = Hero::Thor, C = Hero::Captain, H = Hero::Hulk, I = Hero::Iron;

/// One of the two enemies, as a mode brings it in.
struct EnemyMode {
    std::string name;  // the enemy's object
    std::pair<std::string, int> pref;
};
// Each mode brings in one enemy, so a test can loop over the two and look him up by name.
const EnemyMode kPlain{"Thanos", {"HowManyPlayer", 1}};
const EnemyMode kSmart{"SmartThanos", {"SmartThanos", 41}};

class Enemy : public ArenaFixture {
  protected:
    SceneObject& Thanos() { return Named("Thanos"); }
    // Looks the component up by the shared base type, which is why one call serves both enemies.
    ThanosEnemy& Behaviour(const std::string& name) { return *Named(name).Get<ThanosEnemy>(); }
    std::vector<SceneObject*> Markers() { return runtime.FindAllWithTag("Points"); }
    /// Stones created since the last call, in creation order.
    std::vector<SceneObject*> NewStones() {
        // A stone is new if its serial is higher than the last one seen. Calling this also moves
        // that mark, so a call whose result is ignored discards the stones present so far.
        std::vector<SceneObject*> fresh;
        for (SceneObject* stone : runtime.FindAllWithTag("Stone")) {
            if (stone->Serial() <= lastStone_) continue;
            fresh.push_back(stone);
        }
        // Relies on the tag search listing stones by rising serial, so the last one carries the
        // highest. With no new stones the mark stays where it was.
        if (!fresh.empty()) lastStone_ = fresh.back()->Serial();
        return fresh;
    }
    /// A projectile of `shooter` made from the arena's own template, at rest at `at`.
    ObjectHandle Shot(Hero shooter, Vec3 at) {
        // Returns a handle rather than a reference so that a test can still ask whether the
        // projectile exists after it was destroyed.
        return runtime.Instantiate(Arena().SeatOf(shooter).bullet, at, 0).Handle();
    }
    /// The class-wide flags of the enemy class on object `name`.
    static bool& Died(const std::string& name) {
        // Any name other than Thanos selects the smart enemy's flag, so a misspelt name would go
        // unnoticed here.
        return name == "Thanos" ? ThanosMovement::ThanosDied : ThanosScriptSmart::ThanosDied;
    }
    static bool& CanFire(const std::string& name) {
        return name == "Thanos" ? ThanosMovement::CanFire : ThanosScriptSmart::CanFire;
    }
    static bool InArea(Vec3 at, Vec2 area) {
        return std::abs(at.x) <= area.x && std::abs(at.y) <= area.y;
    }

  private:
    std::uint64_t lastStone_ = 0;
};

TEST_F(Enemy, LaysEightMarkersAtHalfTheMovementBoundsForTheScreenAndTheyStay) {
    struct ScreenCase {
        int width;
        int height;
        std::array<Vec2, 8> expected;
    };
    // XB = 5 x 1920 / 1080 - 1 = 7.889 and YB = 4.
    const float x = 3.944f * 2;
    const ScreenCase cases[] = {
        {1920,
         1080,
         {{{x / 2, 2},
           {-x / 2, 2},
           {-x / 2, -2},
           {x / 2, -2},
           {0, 2},
           {0, -2},
           {x / 2, 0},
           {-x / 2, 0}}}},
        // Square: XB = YB = 4.
        {1080, 1080, {{{2, 2}, {-2, 2}, {-2, -2}, {2, -2}, {0, 2}, {0, -2}, {2, 0}, {-2, 0}}}},
        // Portrait: XB = 5 x 800 / 1280 - 1 = 2.125.
        {800,
         1280,
         {{{1.0625f, 2},
           {-1.0625f, 2},
           {-1.0625f, -2},
           {1.0625f, -2},
           {0, 2},
           {0, -2},
           {1.0625f, 0},
           {-1.0625f, 0}}}},
    };
    for (const ScreenCase& screen : cases) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        // The size has to be set before the arena opens, since the markers are laid out for the
        // screen found at that point.
        runtime.ScreenSize() = {screen.width, screen.height};
        Open({kPlain.pref});
        const std::vector<SceneObject*> markers = Markers();
        ASSERT_EQ(markers.size(), 8u);
        for (std::size_t i = 0; i < markers.size(); ++i) {
            EXPECT_NEAR(markers[i]->Position().x, screen.expected[i].x, 1e-3) << i;
            EXPECT_NEAR(markers[i]->Position().y, screen.expected[i].y, 1e-3) << i;
            EXPECT_EQ(markers[i]->Rotation(), 0);
        }
    }
    Wait(20);
    EXPECT_EQ(Markers().size(), 8u) << "he walks over them for a match; none is removed";
}

TEST_F(Enemy, TurnsNinetyTo179DegreesPerAxisOutsideTheBoundsSoTwiceInACorner) {
    struct BoundCase {
        std::string name;
        // Multiplied by the bounds before use, so 1.05 across a 1920x1080 screen means x = 8.28
        // against a bound of 7.889.
        Vec2 at;  // in units of the bounds: 1.05 is just outside
        int turns;
    };
    const BoundCase cases[] = {
        {"inside, between the markers", {0.25f, 0.25f}, 0},
        {"right of the bounds", {1.05f, 0.2f}, 1},
        {"left of the bounds", {-1.05f, -0.2f}, 1},
        {"above", {0.2f, 1.05f}, 1},
        {"below", {-0.2f, -1.05f}, 1},
        {"top right corner", {1.05f, 1.05f}, 2},
        {"bottom left corner", {-1.05f, -1.05f}, 2},
    };
    Open({kPlain.pref});
    const Vec2 bounds = Behaviour("Thanos").MovementBounds();
    EXPECT_NEAR(bounds.x, 7.889f, 1e-3);
    EXPECT_EQ(bounds.y, 4);
    // The turn is drawn at random, so several seeds are tried against the same limits.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        runtime.Rng().Seed(seed);
        for (const BoundCase& c : cases) {
            SCOPED_TRACE(c.name + ", seed " + std::to_string(seed));
            // Facing left: one frame's walk (0.03 units) leaves him on the side he stood.
            Thanos().SetPosition({c.at.x * bounds.x, c.at.y * bounds.y, 0});
            Thanos().SetRotation(90);
            Step();
            // The difference is not wrapped. A corner turn of 300 degrees leaves him at 390, and
            // the check needs that to read as 390 and not as 30.
            const float turned = Thanos().Rotation() - 90;
            if (c.turns == 0) {
                EXPECT_EQ(turned, 0);
            }
            if (c.turns == 1) {
                EXPECT_GE(turned, 90);
                EXPECT_LE(turned, 179);
            }
            if (c.turns == 2) {
                EXPECT_GE(turned, 180) << "two turns of at least 90";
                EXPECT_LE(turned, 358);
            }
        }
    }
}

TEST_F(Enemy, TurnsFortyFiveTo89DegreesEitherWayAtAMarkerWhichStays) {
    Open({kPlain.pref});
    // Records the direction of each turn, so that 16 trials can show that both occur.
    std::set<int> sides;
    for (int trial = 0; trial < 16; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        // Step off, so the next approach is a new touch; then walk up into the marker at (0, 2).
        Thanos().SetPosition({0, -1, 0});
        // This frame away from the marker ends the earlier contact; without it the next approach
        // would not count as a new touch.
        Step();
        Thanos().SetPosition({0, 1.15f, 0});
        Thanos().SetRotation(0);
        float turned = 0;
        // At 0.03 units a frame, ten frames carry him about 0.3 units up from 1.15. The loop ends
        // at the first turn, so a second one cannot be added to it, and since he starts at 0 his
        // rotation is the turn itself.
        for (int frame = 0; frame < 10 && turned == 0; ++frame) {
            Step();
            turned = Thanos().Rotation();
        }
        EXPECT_GE(std::abs(turned), 45);
        EXPECT_LE(std::abs(turned), 89);
        sides.insert(turned > 0 ? 1 : -1);
    }
    EXPECT_EQ(sides.size(), 2u) << "both sides occur";
    EXPECT_EQ(Markers().size(), 8u);
}

TEST_F(Enemy, VolleysOfSixFlyOutThroughTheShootPointsEveryDrawnSecondsPlusOneFrame) {
    for (const EnemyMode& mode : {kPlain, kSmart}) {
        SCOPED_TRACE(mode.name);
        ResetClassState();
        runtime.Prefs() = PreferenceStore();
        Open({mode.pref});
        EXPECT_TRUE(NewStones().empty()) << "the countdown starts at 0: nothing on frame 1";
        // Opening the arena has already run frame 1, so counting goes on from there and the first
        // Step below is frame 2.
        int frame = 1;
        int lastVolley = 0;
        int expectedGap = 0;
        std::set<int> gaps;
        // Runs until three different gaps have been seen, or gives up after 1800 frames, which is
        // 30 seconds.
        while (gaps.size() < 3 && frame < 60 * 30) {
            SceneObject& self = Named(mode.name);
            // Taken before the step because the plain enemy also walks during it, and the stones'
            // velocities follow from where he stood when they left.
            const Vec3 before = self.Position();
            Step();
            ++frame;
            const std::vector<SceneObject*> stones = NewStones();
            if (stones.empty()) continue;
            ASSERT_EQ(stones.size(), 6u) << "frame " << frame;
            if (lastVolley == 0) {
                EXPECT_EQ(frame, 2) << "the first volley is on frame 2";
            }
            // The first volley has no earlier one to measure from, so gaps are checked from the
            // second on.
            if (lastVolley > 0) {
                EXPECT_EQ(frame - lastVolley, expectedGap);
                gaps.insert(frame - lastVolley);
            }
            // Each stone leaves its shoot point at 5 times the point's offset from the enemy.
            const ThanosEnemy& enemy = Behaviour(mode.name);
            for (std::size_t i = 0; i < stones.size(); ++i) {
                const Vec3 from = stones[i]->Position();
                const Vec2 v = stones[i]->Velocity();
                EXPECT_EQ(stones[i]->name, "Stone" + std::to_string(i + 1) + "(Clone)");
                EXPECT_NEAR(v.x, 5 * (from.x - before.x), 1e-3);
                EXPECT_NEAR(v.y, 5 * (from.y - before.y), 1e-3);
                // A speed of 4.5 at 5 times the offset puts each shoot point 0.9 units from the
                // enemy.
                EXPECT_NEAR(std::hypot(v.x, v.y), 4.5f, 1e-3);
                // Only the standing enemy can be compared with his shoot points after the frame,
                // because the walking one has carried his along by then.
                if (mode.name == "SmartThanos") {
                    const Vec3 point = enemy.ShootPoints[i]->Position();
                    EXPECT_NEAR(from.x, point.x, 1e-5);
                    EXPECT_NEAR(from.y, point.y, 1e-5);
                }
            }
            // The countdown restarted from this frame's draw, less this frame.
            const float drawn = enemy.CurrentShootTime + kFrame;
            // The draw must be a whole number of seconds. A draw of 2 leaves 1.983 after this
            // frame; adding the frame back gives 2, and the next gap is then 2 x 60 + 1 = 121
            // frames.
            EXPECT_NEAR(drawn, std::round(drawn), 1e-4);
            EXPECT_GE(drawn, 0.999f);
            EXPECT_LE(drawn, 3.001f);
            expectedGap = static_cast<int>(std::lround(drawn)) * 60 + 1;
            lastVolley = frame;
        }
        EXPECT_EQ(gaps, (std::set<int>{61, 121, 181})) << "every draw of 1, 2, 3 s occurs";
    }
}

TEST_F(Enemy, TheFirstVolleyPassesBetweenTheHeroesStartingCorners) {
    // Nobody can act before the first stones arrive, so they must not be aimed at a corner.
    for (const char* key : {"Thanos", "SmartThanos"}) {
        SCOPED_TRACE(key);
        ResetClassState();
        runtime.Prefs() = PreferenceStore();
        Open({{key, 41}});
        // Waiting out one stone's lifetime lets the first volley cross the field and disappear.
        Wait(StoneScript::kLifeSeconds);
        for (const HeroInfo& hero : kRoster) EXPECT_FALSE(ButtonCrossScript::DiedOf(hero.hero));
        // Stones of either enemy score on this one count, so it covers both modes.
        EXPECT_EQ(ThanosMovement::ThanosPoint, 0);
    }
}

TEST_F(Enemy, AHeroProjectileHitsEitherEnemyForTwoPointsAndTwoKillsAndHeReturns) {
    for (const EnemyMode& mode : {kPlain, kSmart}) {
        const std::string other = mode.name == "Thanos" ? "SmartThanos" : "Thanos";
        for (const HeroInfo& shooter : kRoster) {
            SCOPED_TRACE(mode.name + " hit by " + std::string(shooter.name));
            ResetClassState();
            runtime.Prefs() = PreferenceStore();
            Open({mode.pref});
            SceneObject& self = Named(mode.name);
            // The shot is placed on top of the enemy, so the next frame brings the hit without any
            // flight.
            const ObjectHandle shot = Shot(shooter.hero, self.Position());
            // Must be read before the step, because the hit moves him and the test shows that it
            // does not turn him.
            const float facing = self.Rotation();
            Step();
            EXPECT_FALSE(shot) << "the projectile is gone";
            EXPECT_EQ(ButtonCrossScript::PointOf(shooter.hero), 2);
            EXPECT_EQ(Ledger().KillOf(shooter.hero), 2);
            for (const HeroInfo& hero : kRoster) {
                EXPECT_EQ(Ledger().DeathOf(hero.hero), 0);
                if (hero.hero != shooter.hero) {
                    EXPECT_EQ(ButtonCrossScript::PointOf(hero.hero), 0);
                }
            }
            EXPECT_TRUE(Died(mode.name));
            EXPECT_FALSE(Died(other)) << "each enemy class keeps its own flag";
            // He is already moved within the frame of the hit, while his died flag is still set.
            const Vec3 placed = self.Position();
            EXPECT_TRUE(InArea(placed, Behaviour(mode.name).ReturnBounds()))
                << placed.x << ", " << placed.y;
            EXPECT_EQ(self.Rotation(), facing) << "his facing stays";

            // Back one frame later, placed once.
            Step();
            EXPECT_FALSE(Died(mode.name));
            // The same place as a frame earlier shows that he is not placed a second time, and
            // that the walking enemy does not step in the frame he returns.
            EXPECT_EQ(self.Position().x, placed.x);
            EXPECT_EQ(self.Position().y, placed.y);
            // And he fires again on schedule.
            NewStones();
            bool fired = false;
            // The longest draw of 3 seconds gives a gap of 181 frames, so 182 frames are enough
            // for the next volley.
            for (int frame = 0; frame < 3 * 60 + 2 && !fired; ++frame) {
                Step();
                fired = NewStones().size() == 6;
            }
            EXPECT_TRUE(fired);
        }
    }
}

TEST_F(Enemy, TheSmartEnemyStandsIgnoresMarkersAndLogsItsTwoLines) {
    Open({kSmart.pref});
    SceneObject& smart = Named("SmartThanos");
    EXPECT_FALSE(Shown("Thanos"));
    // Set him down on a marker: he does not turn and does not move.
    smart.SetPosition({0, 2, 0});
    int yelps = 0;
    bool volleyDue = true;  // the countdown ran out on frame 1
    for (int frame = 0; frame < 60 * 8; ++frame) {
        // Cleared before each frame, so the number of lines shows what that single frame logged.
        logLines.clear();
        Step();
        const std::vector<SceneObject*> stones = NewStones();
        EXPECT_EQ(stones.empty(), !volleyDue) << "a volley comes on the frame after the line";
        volleyDue = false;
        // Two lines mean the countdown ran out in this frame, with the bounds line after it. The
        // stones follow one frame later, so the flag is raised for the next pass.
        if (logLines.size() == 2) {
            EXPECT_EQ(logLines[0], "YEEEEEEEEEEEEEEE");
            volleyDue = true;
            ++yelps;
        }
        // Stops the test on an empty log, where back() would be undefined.
        ASSERT_FALSE(logLines.empty());
        EXPECT_EQ(logLines.back(), "7.888889Aur4") << "every frame";
    }
    EXPECT_GE(yelps, 3);
    EXPECT_EQ(smart.Position().x, 0);
    EXPECT_EQ(smart.Position().y, 2);
    EXPECT_EQ(smart.Rotation(), 0);
    EXPECT_FALSE(ThanosMovement::CanFire) << "the plain enemy's flag is not his";

    // The bounds line follows the screen.
    for (const auto& [screen, line] : std::vector<std::pair<Screen, std::string>>{
             {{1080, 1080}, "4Aur4"}, {{1280, 800}, "7Aur4"}, {{800, 1280}, "2.125Aur4"}}) {
        // The scene is not loaded again, so the bounds must be worked out afresh in the frame
        // itself: 1280x800 gives 5 x 1.6 - 1 = 7.
        runtime.ScreenSize() = screen;
        logLines.clear();
        Step();
        EXPECT_EQ(logLines.back(), line);
    }
}

TEST_F(Enemy, SmartEnemyModesSeatHeroesLikeThePlainOnesAndBringInOnlyTheSmartEnemy) {
    const std::set<Roster> pairs{{T, I}, {C, H}};
    const std::set<Roster> trios{{T, C, I}, {T, H, I}, {C, H, I}, {T, C, H}};
    const std::pair<int, std::set<Roster>> cases[] = {
        {21, pairs}, {31, trios}, {41, {{T, C, H, I}}}};
    for (const auto& [value, rosters] : cases) {
        SCOPED_TRACE("SmartThanos = " + std::to_string(value));
        runtime.Prefs() = PreferenceStore();
        runtime.Prefs().SetInt("SmartThanos", value);
        std::set<Roster> seen;
        // The seats are drawn at random, so 24 seeds are used to meet every possible roster.
        for (std::uint64_t seed = 1; seed <= 24; ++seed) {
            runtime.Rng().Seed(seed);
            // Loads the scene without running a frame, so the objects are seen as the load leaves
            // them.
            runtime.LoadSceneNow(1);
            const Roster open = InPlay();
            EXPECT_TRUE(rosters.count(open));
            seen.insert(open);
            // The second counts wait on the result panel.
            for (const char* name :
                 {"SmartThanos", "SmartThanosPointText", "SmartThanosPointText2"})
                EXPECT_TRUE(Named(name).ActiveSelf()) << name;
            for (const char* name : {"Thanos", "ThanosPointText", "ThanosPointText2", "Brick"})
                EXPECT_FALSE(Named(name).ActiveSelf()) << name;
            EXPECT_TRUE(Arena().EnemyInPlay());
        }
        // The check inside the loop rules out a wrong roster; this one also requires that each
        // allowed roster came up at least once.
        EXPECT_EQ(seen, rosters);
    }
}

TEST_F(Enemy, TheSmartEnemysStonesScoreTheCountHisLabelsShowAndTheResultReads) {
    Open({{"SmartThanos", 31}});
    const Hero victim = InPlay()[0];
    const ThanosEnemy& smart = Behaviour("SmartThanos");
    // Made from his own stone template on top of the hero, so the hit counts as his without
    // waiting for a volley.
    runtime.Instantiate(smart.FirePrefabs[2], HeroObject(victim).Position(), 0);
    Step(2);
    EXPECT_EQ(ThanosMovement::ThanosPoint, 1);
    EXPECT_EQ(ThanosScriptSmart::ThanosPoint, 0) << "his own count is never raised";
    EXPECT_EQ(Text("SmartThanosPointText"), "1");
    EXPECT_EQ(Text("SmartThanosPointText2"), "1");

    // One frame of 1/60 second takes the clock from 1.01 to about 0.993, just past the one-second
    // mark that ends the match.
    Arena().CurrentTime = 1.01f;
    logLines.clear();
    Step();
    ASSERT_TRUE(Arena().IsGameOver);
    EXPECT_FALSE(Shown("SmartThanos")) << "he leaves at the end of a battle";
    EXPECT_TRUE(Shown("ThanosWinsText"));
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "ThanosWins"), logLines.end());
}

TEST_F(Enemy, AMatchStartsCleanForBothEnemiesAfterOneLeftWithTheBackKey) {
    for (const EnemyMode& mode : {kPlain, kSmart}) {
        SCOPED_TRACE(mode.name);
        ResetClassState();
        runtime.Prefs() = PreferenceStore();
        Open({mode.pref});
        // The flag has to be set before leaving, or finding it cleared after the next load would
        // show nothing.
        ASSERT_TRUE(CanFire(mode.name)) << "the first countdown ran out on frame 1";
        // In the frame the back key is pressed, a shot hits him and a stone kills a hero.
        Shot(InPlay()[0], Named(mode.name).Position());
        runtime.Instantiate(Behaviour(mode.name).FirePrefabs[0], HeroObject(InPlay()[0]).Position(),
                            0);
        runtime.Controls().PressBack();
        Step();
        ASSERT_EQ(runtime.ActiveSceneIndex(), 0);
        // These values are class-wide and survive the return to the menu, so the leftover state
        // really exists before the next match is loaded.
        ASSERT_TRUE(Died(mode.name));
        ASSERT_EQ(ThanosMovement::ThanosPoint, 1);

        // The flags and counts are read before any frame runs, which pins their clearing to the
        // load itself.
        runtime.LoadSceneNow(1);
        for (const std::string name : {"Thanos", "SmartThanos"}) {
            EXPECT_FALSE(Died(name)) << name;
            EXPECT_FALSE(CanFire(name)) << name;
        }
        EXPECT_EQ(ThanosMovement::ThanosPoint, 0);
        EXPECT_EQ(ThanosScriptSmart::ThanosPoint, 0);
        Step();
        EXPECT_TRUE(NewStones().empty()) << "no volley left over for the first frame";
        EXPECT_EQ(Text(mode.name + "PointText"), "0");
        // The countdown starts again from 0, so the first volley falls on frame 2 as in a fresh
        // match.
        Step();
        EXPECT_EQ(NewStones().size(), 6u);
    }
}

// Both enemies, the stones, the markers and the barriers draw from the one seeded source: the
// same seed and script replay byte for byte.
TEST(EnemyReplay, MatchesWithBothEnemiesAndTheObstaclesReplayExactlyFromTheirSeed) {
    // Plays an obstacle match and then a smart-enemy match in one run, so the second also depends
    // on how many draws the first used up.
    const std::string script =
        "pref ObsLao 1\nload 1\nhold Jump\nhold Jump2\nhold Jump3\nhold Jump4\nwait 0.5\n"
        "release Jump\nrelease Jump2\nrelease Jump3\nrelease Jump4\nwait 6\ndump\n"
        "unpref ObsLao\npref SmartThanos 31\nload 1\ntap Jump\ntap Jump2\ntap Jump3\n"
        "tap Jump4\nwait 6\ndump\n";
    const auto run = [&](std::uint64_t seed) {
        // Class-wide state is shared between runtimes, so it is reset before the run to give equal
        // starts, and again afterwards to leave nothing for later tests.
        ResetClassState();
        Runtime game(PreferenceStore(), seed);
        RegisterScenes(game);
        std::ostringstream out;
        std::ostringstream err;
        ScriptRunner runner(game, out, err, "replay");
        std::istringstream in(script);
        EXPECT_EQ(runner.Run(in), 0) << err.str();
        ResetClassState();
        return out.str();
    };
    const std::string first = run(5);
    EXPECT_EQ(first, run(5));
    // A different seed must change the output, or the equality above could hold simply because the
    // dumps ignore the random draws.
    EXPECT_NE(first, run(6));
}

}  // namespace
}  // namespace sb
