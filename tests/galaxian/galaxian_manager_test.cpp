/*
 * Plays matches in the real scene to pin down how the draw seats the heroes and how goals, scores,
 * banners, sounds and new balls follow from one another. The goal tests open the arena, drop the
 * ball into a wall or a lost-ball zone, step one frame and read the manager, the labels and the
 * sound counts. Random draws are steered by seeding the generator before the scene opens, because
 * the seats are drawn while it opens. Tests about the end of a match write a score near ten into
 * the manager instead of playing up to it.
 */
#include <cmath>
#include <map>
#include <set>

#include "galaxian/galaxian_ball.h"
#include "galaxian/galaxian_fixture.h"
#include "scenes/game_sounds.h"

namespace sb {
namespace {

using test::ClipRecorder;
using test::GalaxianFixture;
using Heroes = std::vector<Hero>;

float Speed(Vec2 v) {
    return std::hypot(v.x, v.y);
}

constexpr Hero T = Hero::Thor, C = Hero::Captain, H = Hero::Hulk, I = Hero::Iron;

struct SidesCase {
    std::optional<int> players;
    std::set<Heroes> rows;  // every "in play" set the draw can give, in roster order
};

class GalaxianSides : public GalaxianFixture {};

TEST_F(GalaxianSides, EachPlayerCountSeatsOnlyTheRowsOfItsTableAndEveryRowOccurs) {
    // Heroes inside a row must stand in roster order, because Open() builds its vector that way
    // and vectors compare element by element. The {{}} of the last two cases is one empty row:
    // with a count of 1, or none stored, nobody is in play.
    const SidesCase cases[] = {
        {2, {{T, I}, {C, H}}},
        {3, {{T, C, I}, {T, H, I}, {C, H, I}, {T, C, H}}},
        {4, {{T, C, H, I}}},
        {std::nullopt, {{}}},
        {1, {{}}},
    };
    for (const SidesCase& sides : cases) {
        SCOPED_TRACE("GalaxyPlayer " + (sides.players ? std::to_string(*sides.players) : "absent"));
        // OpenGalaxian writes the preference only when it is given a value, so without a fresh
        // store the "absent" case would read the 4 left by the case before it.
        runtime.Prefs() = PreferenceStore();
        std::set<Heroes> seen;
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            runtime.Rng().Seed(seed);
            OpenGalaxian(sides.players, 2);
            const Heroes open = Open();
            // This catches a draw that the table lacks; comparing `seen` with the table after the
            // loop catches a row that never came up.
            EXPECT_TRUE(sides.rows.count(open)) << "seed " << seed;
            seen.insert(open);
            // Nobody in play (no count stored) leaves all four paddles to play with.
            EXPECT_EQ(PaddlesShown(), (open.empty() ? Heroes{T, C, H, I} : open));
            for (const HeroInfo& info : kRoster) {
                const std::string name(info.name);
                const bool in = Manager().IsOpen(info.hero);
                EXPECT_EQ(Text(name + "ScoreText"), in ? "0" : "") << name;
                // The player's button goes with the paddle.
                EXPECT_EQ(Shown(name + "Button"), Paddle(info.hero).ActiveSelf()) << name;
            }
        }
        EXPECT_EQ(seen, sides.rows);
    }
}

TEST_F(GalaxianSides, TwoAndThreePlayerDrawsAreFair) {
    std::map<Heroes, int> pairs;
    std::map<Hero, int> leftOut;
    // Both draws start from the same fixed seeds, so the counts are the same on every run and the
    // tolerances below cannot fail by chance.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        runtime.Rng().Seed(seed);
        OpenGalaxian(2);
        ++pairs[Open()];
        runtime.Rng().Seed(seed);
        OpenGalaxian(3);
        for (const HeroInfo& info : kRoster)
            if (!Manager().IsOpen(info.hero)) ++leftOut[info.hero];
    }
    // The sizes are checked first because a pair that is never drawn has no map entry, and the
    // loop over the entries would pass without noticing it.
    ASSERT_EQ(pairs.size(), 2u);
    for (const auto& [pair, count] : pairs) EXPECT_NEAR(count, 100, 25);
    ASSERT_EQ(leftOut.size(), 4u);
    // Each three-player draw leaves out one of four heroes, so 200 draws should leave out each
    // about 50 times.
    for (const auto& [hero, count] : leftOut) EXPECT_NEAR(count, 50, 20) << Info(hero).name;
}

class GalaxianMatch : public GalaxianFixture {
  protected:
    /// Opens a match of `players`, lets the first ball serve and puts it into `wallTag`.
    void ScoreInto(const char* wallTag) {
        // The scene must already be open with exactly one ball in it. The ball is set down at the
        // wall's centre with no velocity, so the overlap alone makes the goal in the next step.
        SceneObject& wall = Named(wallTag);
        Throw(TheBall(), XY(wall.Position()), {});
        Step();
    }
};

TEST_F(GalaxianMatch, FirstBallWaitsTwoSecondsThenLeavesOnADiagonal) {
    OpenGalaxian(4);
    SceneObject& ball = TheBall();
    EXPECT_FLOAT_EQ(ball.Position().x, 0);
    EXPECT_FLOAT_EQ(ball.Position().y, 0);
    Step(119);  // made in the first frame, it waits 120 frames
    EXPECT_FLOAT_EQ(Speed(ball.Velocity()), 0);
    Step();
    EXPECT_FLOAT_EQ(std::abs(ball.Velocity().x), 3) << "the scene's serve speed";
    EXPECT_FLOAT_EQ(std::abs(ball.Velocity().y), 3);

    // Each serve draws its diagonal afresh; all four are equally likely.
    std::map<std::pair<int, int>, int> directions;
    for (int serve = 0; serve < 400; ++serve) {
        // The velocity is read right after the call, with no frame stepped, so 400 serves need no
        // two-second waits. An even draw gives each diagonal about 100 of them.
        ball.Get<BallMiirorScript>()->Movement();
        const Vec2 v = ball.Velocity();
        ASSERT_FLOAT_EQ(std::abs(v.x), 3);
        ASSERT_FLOAT_EQ(std::abs(v.y), 3);
        ++directions[{v.x > 0 ? 1 : -1, v.y > 0 ? 1 : -1}];
    }
    ASSERT_EQ(directions.size(), 4u);
    for (const auto& [direction, count] : directions) EXPECT_NEAR(count, 100, 30);
}

TEST_F(GalaxianMatch, AGoalScoresForBothMembersOfTheTeamShowsItsBannerAndServesAgain) {
    struct WallCase {
        const char* wall;
        Hero scorers[2];
        const char* banner;
        const char* otherBanner;
    };
    const WallCase walls[] = {
        {"RightWall", {T, H}, "TempWinThorHulk", "TempWinIronCaptain"},
        {"LeftWall", {I, C}, "TempWinIronCaptain", "TempWinThorHulk"},
    };
    for (const WallCase& wall : walls) {
        // Both two-player draws: a team's absent member scores too.
        for (std::uint64_t seed : {1, 2, 3, 4}) {
            SCOPED_TRACE(std::string(wall.wall) + " seed " + std::to_string(seed));
            runtime.Rng().Seed(seed);
            OpenGalaxian(2);
            // The first serve comes after 2 s, so at 2.5 s the ball is in flight and the goal
            // interrupts normal play.
            Wait(2.5);
            ScoreInto(wall.wall);
            EXPECT_FLOAT_EQ(Manager().ScoreOf(wall.scorers[0]), 1);
            EXPECT_FLOAT_EQ(Manager().ScoreOf(wall.scorers[1]), 1);
            float others = 0;
            // The sum includes the two scorers, who hold 1 each, so a total of 2 leaves nothing
            // for the other team.
            for (const HeroInfo& info : kRoster) others += Manager().ScoreOf(info.hero);
            EXPECT_FLOAT_EQ(others, 2) << "nobody else scored";
            EXPECT_EQ(logLines.back(), wall.wall);
            EXPECT_EQ(Plays("TempWinSound"), 1);
            EXPECT_EQ(Plays("WinSound"), 0);
            EXPECT_TRUE(Shown(wall.banner));
            EXPECT_FALSE(Shown(wall.otherBanner));
            for (const Hero scorer : wall.scorers) {
                const std::string label = std::string(Info(scorer).name) + "ScoreText";
                // With two players one scorer is absent: the manager still counts the goal for
                // that hero, but the label stays blank.
                EXPECT_EQ(Text(label), Manager().IsOpen(scorer) ? "1" : "");
            }

            // The next ball waits in the middle; the banner goes after 1.5 s.
            SceneObject& next = TheBall();
            EXPECT_FLOAT_EQ(next.Position().x, 0);
            EXPECT_FLOAT_EQ(next.Velocity().x, 0);
            // The banner's 1.5 s are 90 frames: it is still shown after 89 and gone after one
            // more. The 30 frames that follow make 120, the 2 s the new ball waits before its
            // serve.
            Step(89);
            EXPECT_TRUE(Shown(wall.banner));
            Step();
            EXPECT_FALSE(Shown(wall.banner));
            Step(30);
            EXPECT_NE(next.Velocity().x, 0) << "served 2 s after the goal";
        }
    }
}

TEST_F(GalaxianMatch, OnlyTheGoalThatReachesTenPlaysTheWinningSounds) {
    struct SoundCase {
        float before;
        int goalSounds;
        int winSounds;
    };
    // A goal from 8 makes 9 and plays the ordinary sound, one from 9 makes 10 and plays the
    // winning pair instead, and one from 10 plays neither.
    const SoundCase cases[] = {{8, 1, 0}, {9, 0, 1}, {10, 0, 0}};
    for (const SoundCase& sound : cases) {
        SCOPED_TRACE("IronCaptain at " + std::to_string(sound.before));
        OpenGalaxian(4);
        Manager().IronScore = Manager().CaptainScore = sound.before;
        // The ball has not been served yet at this point; resting inside the wall is enough to
        // score.
        ScoreInto("LeftWall");
        EXPECT_EQ(Plays("TempWinSound"), sound.goalSounds);
        EXPECT_EQ(Plays("WinSound"), sound.winSounds);
        EXPECT_EQ(Plays("WinSound2"), sound.winSounds) << "both winning sounds together";
        EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "WInSound"), sound.winSounds);
        // The log outlives the scene, unlike the play counts, so a "WInSound" line from the case
        // at 9 would otherwise be counted again in the case at 10.
        logLines.clear();
    }
}

TEST_F(GalaxianMatch, AtTenTheResultPanelAppearsAndNoBallIsLeftOrServed) {
    OpenGalaxian(2);
    // Both members are set because a goal adds one to each of them, which keeps the team's two
    // scores equal.
    Manager().ThorScore = Manager().HulkScore = 9;
    ScoreInto("RightWall");
    // The winning goal still served a ball; the win test takes it away in the same frame.
    EXPECT_TRUE(Manager().IsGameOver);
    EXPECT_TRUE(Balls().empty());
    EXPECT_TRUE(Shown("WinPanel"));
    EXPECT_TRUE(Shown("WinThorHulk"));
    EXPECT_FALSE(Shown("WinIronCaptain"));
    EXPECT_TRUE(Shown("ReplayButton"));
    EXPECT_TRUE(Shown("MainMenuButton"));

    // Asking for a ball by hand must not bring one back, and five seconds is well past the
    // two-second serve delay, so a late serve would show as well.
    Manager().InstantiateMe();
    Wait(5);
    EXPECT_TRUE(Balls().empty()) << "no more balls once a team has won";
    EXPECT_TRUE(Manager().IsGameOver);
    EXPECT_TRUE(Shown("WinPanel"));
}

TEST_F(GalaxianMatch, WithNoPlayerCountStoredTheMatchStillEndsAtTen) {
    OpenGalaxian(std::nullopt);
    // Nobody is in play here, so the win has to come from the scores alone, while all four score
    // labels stay blank.
    Manager().IronScore = Manager().CaptainScore = 9;
    ScoreInto("LeftWall");
    EXPECT_TRUE(Manager().IsGameOver);
    EXPECT_TRUE(Shown("WinIronCaptain"));
    for (const HeroInfo& info : kRoster) EXPECT_EQ(Text(std::string(info.name) + "ScoreText"), "");
}

TEST_F(GalaxianMatch, ALostBallIsReplacedWithoutAGoal) {
    for (const char* zone : {"GarbageTop", "GarbageBottom", "GarbageLeft", "GarbageRight"}) {
        SCOPED_TRACE(zone);
        OpenGalaxian(4);
        Wait(2.5);
        // The serial tells a new ball from the old one moved back to the middle, which the
        // position check alone could not do.
        const std::uint64_t lost = TheBall().Serial();
        Throw(TheBall(), XY(Named(zone).Position()), {});
        Step();
        EXPECT_NE(TheBall().Serial(), lost) << "a new ball";
        EXPECT_FLOAT_EQ(TheBall().Position().x, 0);
        for (const HeroInfo& info : kRoster) EXPECT_FLOAT_EQ(Manager().ScoreOf(info.hero), 0);
        EXPECT_FALSE(Shown("TempWinThorHulk"));
        EXPECT_FALSE(Shown("TempWinIronCaptain"));
        EXPECT_EQ(Plays("TempWinSound"), 0);
    }
}

TEST_F(GalaxianMatch, ABallTouchingAGoalAndTheLostBallZoneAtOnceIsReplacedOnlyOnce) {
    OpenGalaxian(4);
    Wait(2.5);
    // Where the right wall ends and the zone behind it begins: both report the touch in the
    // same step, in an order of the physics engine's choosing.
    const float seam = Named("RightWall").ColliderBounds().max.x;
    Throw(TheBall(), {seam, 0}, {});
    Step();
    EXPECT_EQ(Balls().size(), 1u) << "one ball in play, not two";
    // Either touch may be handled first, so a score of 0 or 1 is accepted, but the goal sound must
    // have played exactly as often as the goal was counted.
    EXPECT_LE(Manager().ThorScore, 1) << "one goal at most";
    EXPECT_FLOAT_EQ(Manager().IronScore, 0);
    EXPECT_EQ(Plays("TempWinSound"), Manager().ThorScore);
}

TEST_F(GalaxianMatch, ReplayDrawsTheSidesAgainAndTheMenuButtonKeepsThePlayerCount) {
    std::vector<std::string> played;
    runtime.Sound().SetOutput(std::make_unique<ClipRecorder>(played));
    OpenGalaxian(3);
    Manager().ThorScore = Manager().HulkScore = 9;
    ScoreInto("RightWall");
    const std::uint64_t first = Named("GalaxianManager").Serial();

    runtime.Ui().QueueClick(Named("ReplayButton"));
    // The click is only queued until a frame runs. The scene name and the button sound are checked
    // after this step, the new manager after one more.
    Step();
    EXPECT_EQ(runtime.ActiveSceneName(), "Galaxian");
    EXPECT_EQ(played.back(), sound::kGalaxianButton);
    Step();
    EXPECT_NE(Named("GalaxianManager").Serial(), first);
    // The static instance must have moved on to the reloaded scene's manager; otherwise Manager()
    // would go on reading the finished match.
    EXPECT_EQ(Manager().Object().Serial(), Named("GalaxianManager").Serial()) << "the new one";
    EXPECT_FALSE(Manager().IsGameOver);
    EXPECT_FLOAT_EQ(Manager().ThorScore, 0);
    EXPECT_EQ(Open().size(), 3u);
    EXPECT_EQ(Balls().size(), 1u);

    Manager().IronScore = Manager().CaptainScore = 9;
    ScoreInto("LeftWall");
    // Emptied so that the comparison of the whole list below proves the menu button plays its one
    // clip and nothing else.
    played.clear();
    runtime.Ui().QueueClick(Named("MainMenuButton"));
    Step();
    EXPECT_EQ(runtime.ActiveSceneName(), "MainMenu");
    EXPECT_EQ(played, std::vector<std::string>{sound::kGalaxianButton});
    EXPECT_EQ(runtime.Prefs().GetInt("GalaxyPlayer"), 3);
}

}  // namespace
}  // namespace sb
