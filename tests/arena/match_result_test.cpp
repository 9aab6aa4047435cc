/*
 * Checks who wins when the clock runs out and what the result panel, the labels and the log then
 * show. A test opens a match, writes scores or repaints bases directly, and calls EndNow, which
 * runs the closing frame in which the arena computes the result. Plain matches rank by points,
 * hardcore ones by kills minus deaths and capture ones by bases owned; the enemy's own points
 * compete with the best hero's when he is in play. Scores live in class-level state, so tests that
 * loop over several matches reset it before each Open.
 */
#include <map>

#include "arena/arena_fixture.h"
#include "arena/thanos_movement.h"

namespace sb {
namespace {

using test::ArenaFixture;

constexpr Hero T = Hero::Thor, C = Hero::Captain, H = Hero::Hulk, I = Hero::Iron;

struct Score {
    std::int32_t points;
    float kills;
    float deaths;
};

class MatchResult : public ArenaFixture {
  protected:
    // The method hides the struct of the same name inside the class, hence the qualified parameter
    // type. Points and kills are stored separately, so a case can make them disagree and show
    // which one the ranking uses.
    void Score(Hero hero, ::sb::Score score) {
        ButtonCrossScript::PointOf(hero) = score.points;
        Ledger().KillOf(hero) = score.kills;
        Ledger().DeathOf(hero) = score.deaths;
    }
    /// Runs the last frame of the clock.
    void EndNow() {
        // One frame takes about 0.017 s, so 1.01 drops to about 0.993 and crosses the limit of 1
        // in the next Step. Scores must be in place before this call.
        Arena().CurrentTime = 1.01f;
        // Drops what was logged while opening the match, so the expected log holds just the
        // closing frame's lines.
        logLines.clear();
        Step();
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
        // checks.
        ASSERT_TRUE(Arena().IsGameOver);
    }
    // The list follows the order of kRoster, not the order in which winners are logged, where
    // Captain comes last.
    std::vector<Hero> Winners() {
        std::vector<Hero> shown;
        for (const HeroInfo& info : kRoster)
            if (Shown("Winner" + std::string(info.name))) shown.push_back(info.hero);
        return shown;
    }
    std::string ResultLabel(Hero hero) { return Text(std::string(Info(hero).name) + "Text"); }
};

TEST_F(MatchResult, TheClockEndsTheMatchAtOneSecondAndThenTheControllerRestsThere) {
    Open({{"HowManyPlayer", 2}});
    int frames = 1;
    // The cap of 7000 frames keeps a clock that never ends from hanging the test.
    while (!Arena().IsGameOver && frames < 7000) {
        Step();
        ++frames;
    }
    // 5940 frames are 99 seconds at 60 a second: the clock runs from 100 down to 1, not to 0.
    EXPECT_NEAR(frames, 99 * 60, 1);
    EXPECT_EQ(Text("CountDownText"), "Time\n1");
    EXPECT_TRUE(Shown("OverPanel"));
    EXPECT_FALSE(Shown("HomeButton"));
    for (const HeroInfo& info : kRoster) EXPECT_FALSE(HeroObject(info.hero).ActiveSelf());
    const float time = Arena().CurrentTime;
    // A press after the end must neither restart the clock nor set the walk pose.
    Hold(InPlay()[0]);
    Step(30);
    EXPECT_EQ(Arena().CurrentTime, time) << "the clock stops";
    EXPECT_EQ(Text("CountDownText"), "Time\n1");
    EXPECT_FALSE(
        HeroObject(InPlay()[0]).animation.GetBool(std::string(Info(InPlay()[0]).animationFlag)));
}

// One match and its expected outcome. Heroes left out of scores keep the zeros of the reset, and
// heroes left out of labels are not checked.
struct ResultCase {
    std::string name;
    std::vector<std::pair<std::string, int>> prefs;
    std::map<Hero, Score> scores;
    float thanosPoint;
    std::vector<Hero> winners;
    bool thanosWins;
    std::vector<std::string> log;
    std::map<Hero, std::string> labels;
};

TEST_F(MatchResult, WinnersLabelsAndTieRules) {
    const std::vector<std::pair<std::string, int>> plain{{"HowManyPlayer", 4}, {"HardCore", 0}};
    const std::vector<std::pair<std::string, int>> hardcore{{"HowManyPlayer", 4}, {"HardCore", 1}};
    const std::vector<std::pair<std::string, int>> enemy{{"Thanos", 41}};
    // The first log line is the best hero's score, even when the enemy is ahead: with heroes at 2
    // and the enemy at 3 it reads "2". In the hardcore case Thor's 9 points count for nothing,
    // since 2 - 5 = -3 loses to Captain's 4 - 1 = 3.
    const ResultCase cases[] = {
        {"best points win, ties all show",
         plain,
         {{T, {3, 3, 1}}, {C, {1, 1, 2}}, {H, {3, 3, 0}}, {I, {0, 0, 4}}},
         0,
         {T, H},
         false,
         {"3", "ThorWin", "HulkWin"},
         {{T, "YELLOW          : 3 / 1 > 3"},
          {C, "BLUE         : 1 / 2 > 1"},
          {H, "GREEN             : 3 / 0 > 3"},
          {I, "RED                  : 0 / 4 > 0"}}},
        {"nobody scored and no enemy: every hero wins, the absent enemy does not",
         plain,
         {},
         0,
         {T, C, H, I},
         false,
         {"0", "ThorWin", "HulkWin", "IronWin", "CaptainWin"},
         {{T, "YELLOW          : 0 / 0 > 0"}}},
        {"hardcore ranks by kills minus deaths",
         hardcore,
         {{T, {9, 2, 5}}, {C, {0, 4, 1}}, {H, {0, 1, 1}}, {I, {0, 0, 0}}},
         0,
         {C},
         false,
         {"3", "CaptainWin"},
         {{T, "YELLOW          : 2 / 5 > -3"},
          {C, "BLUE         : 4 / 1 > 3"},
          {H, "GREEN             : 1 / 1 > 0"},
          {I, "RED                  : 0 / 0 > 0"}}},
        {"hardcore, everyone even",
         hardcore,
         {{T, {0, 2, 2}}, {C, {0, 1, 1}}, {H, {0, 3, 3}}, {I, {0, 0, 0}}},
         0,
         {T, C, H, I},
         false,
         {"0", "ThorWin", "HulkWin", "IronWin", "CaptainWin"},
         {}},
        {"the enemy in play wins ties",
         enemy,
         {},
         0,
         {T, C, H, I},
         true,
         {"0", "ThanosWins", "ThorWin", "HulkWin", "IronWin", "CaptainWin"},
         {}},
        {"the enemy ahead of everyone wins alone",
         enemy,
         {{T, {2, 2, 0}}, {I, {1, 1, 0}}},
         3,
         {},
         true,
         {"2", "ThanosWins"},
         {}},
        {"the enemy level with the best hero",
         enemy,
         {{T, {1, 1, 0}}, {I, {2, 2, 0}}},
         2,
         {I},
         true,
         {"2", "ThanosWins", "IronWin"},
         {}},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Statics and preferences outlive a match, so both are cleared before Open; otherwise a
        // hardcore setting or an old score would leak into the next case.
        ResetClassState();
        runtime.Prefs() = PreferenceStore();
        Open(c.prefs);
        for (const auto& [hero, score] : c.scores) Score(hero, score);
        ThanosMovement::ThanosPoint = c.thanosPoint;
        EndNow();
        EXPECT_EQ(Winners(), c.winners);
        EXPECT_EQ(Shown("ThanosWinsText"), c.thanosWins);
        EXPECT_FALSE(Shown("Thanos")) << "the enemy leaves at the end of a battle";
        EXPECT_EQ(logLines, c.log);
        for (const auto& [hero, label] : c.labels) EXPECT_EQ(ResultLabel(hero), label);
    }
}

TEST_F(MatchResult, HardcorePointsAreOverwrittenBeforeTheLiveLabelsOfTheSameFrame) {
    Open({{"HowManyPlayer", 4}, {"HardCore", 1}});
    // The 6 points are replaced by 2 - 5 = -3. Since EndNow runs a single frame, the live label
    // can show -3 only if the overwrite comes first.
    Score(T, {6, 2, 5});
    EndNow();
    EXPECT_EQ(ButtonCrossScript::ThorPoint, -3);
    EXPECT_EQ(Text("ThorPointText"), "-3");
}

TEST_F(MatchResult, OnlyHeroesInPlayCompeteAndOnlyTheirLabelsAreFilled) {
    Open({{"HowManyPlayer", 2}});
    const std::vector<Hero> open = InPlay();
    ASSERT_EQ(open.size(), 2u);
    // Which two heroes play is drawn, so the test looks up one who sits out. His 5 points beat the
    // 1 of the hero in play and would win if he were counted.
    Hero outside = T;
    for (const HeroInfo& info : kRoster)
        if (std::find(open.begin(), open.end(), info.hero) == open.end()) outside = info.hero;
    Score(outside, {5, 5, 0});  // kept from an earlier match
    Score(open[0], {1, 1, 0});
    EndNow();
    EXPECT_EQ(Winners(), (std::vector<Hero>{open[0]}));
    EXPECT_FALSE(Shown("ThanosWinsText"));
    EXPECT_EQ(ResultLabel(outside), "") << "left as authored";
    EXPECT_NE(ResultLabel(open[1]), "");
}

TEST_F(MatchResult, CaptureCountsPaintedBasesWithTiesAndTheEnemy) {
    const auto paint = [this](Hero hero, int count) {
        // Retagging takes a base out of this search, so a later call for another hero picks from
        // the unpainted ones and the colours never overlap.
        std::vector<SceneObject*> neutral = runtime.FindAllWithTag("Base");
        ASSERT_GE(static_cast<int>(neutral.size()), count);
        for (int i = 0; i < count; ++i) neutral[i]->tag = std::string(Info(hero).baseTag);
    };

    // Four heroes, no enemy.
    const struct {
        std::string name;
        std::map<Hero, int> bases;
        std::vector<Hero> winners;
        std::vector<std::string> log;
    } four[] = {
        {"two colours level at the top both win",
         {{T, 3}, {C, 3}, {H, 1}},
         {T, C},
         {"3", "ThorWin", "CaptainWin"}},
        {"nothing painted: every hero wins",
         {},
         {T, C, H, I},
         {"0", "ThorWin", "HulkWin", "IronWin", "CaptainWin"}},
    };
    for (const auto& c : four) {
        SCOPED_TRACE(c.name);
        ResetClassState();
        runtime.Prefs() = PreferenceStore();
        Open({{"HowManyPlayer", 4}}, 1, kCapture);
        for (const auto& [hero, count] : c.bases) paint(hero, count);
        // A frame before the end shows that the live label counts bases by their tag during play.
        Step();
        EXPECT_EQ(Text("ThorPointText"), std::to_string(c.bases.count(T) ? c.bases.at(T) : 0));
        EndNow();
        EXPECT_EQ(Winners(), c.winners);
        EXPECT_FALSE(Shown("ThanosWinsText"));
        EXPECT_EQ(logLines, c.log);
        const auto count = [&](Hero hero) {
            return std::to_string(c.bases.count(hero) ? c.bases.at(hero) : 0);
        };
        EXPECT_EQ(ResultLabel(T), "YELLOW                      : " + count(T));
        EXPECT_EQ(ResultLabel(C), "BLUE                            : " + count(C));
        EXPECT_EQ(ResultLabel(H), "GREEN                         : " + count(H));
        EXPECT_EQ(ResultLabel(I), "RED                               : " + count(I));
    }

    // One hero, whichever was drawn, against the enemy ("HowManyPlayer" 1 brings him in).
    const struct {
        std::string name;
        int heroBases;
        int otherBases;  // of a colour whose hero sits out
        float thanosPoint;
        bool heroWins;
        bool thanosWins;
    } alone[] = {
        {"the enemy level with the hero: both win", 2, 0, 2, true, true},
        {"the enemy ahead wins alone", 2, 0, 3, false, true},
        {"the enemy behind", 2, 0, 1, true, false},
        {"nothing painted, nobody hit: both win", 0, 0, 0, true, true},
        {"a colour whose hero sits out cannot win, however many bases", 1, 5, 0, true, false},
    };
    for (const auto& c : alone) {
        SCOPED_TRACE(c.name);
        ResetClassState();
        runtime.Prefs() = PreferenceStore();
        Open({{"HowManyPlayer", 1}}, 1, kCapture);
        ASSERT_TRUE(Shown("Thanos"));
        ASSERT_EQ(InPlay().size(), 1u);
        const Hero hero = InPlay()[0];
        // Some hero other than the one drawn: Captain if Thor plays, else Thor.
        const Hero outside = hero == T ? C : T;
        paint(hero, c.heroBases);
        paint(outside, c.otherBases);
        ThanosMovement::ThanosPoint = c.thanosPoint;
        EndNow();
        EXPECT_EQ(Winners(), c.heroWins ? std::vector<Hero>{hero} : std::vector<Hero>{});
        EXPECT_EQ(Shown("ThanosWinsText"), c.thanosWins);
        EXPECT_TRUE(Shown("Thanos")) << "the enemy stays at the end of a capture match";
        // The label text comes from CaptureLabel because the hero is not known in advance; the
        // four-hero cases above spell the texts out.
        EXPECT_EQ(ResultLabel(hero),
                  ButtonCrossScript::CaptureLabel(hero) + std::to_string(c.heroBases));
        EXPECT_EQ(ResultLabel(outside), "") << "only the seats in play get a row";
    }
}

}  // namespace
}  // namespace sb
