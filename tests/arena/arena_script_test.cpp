/*
 * Drives the battle arena by script commands and judges it by the dumps. One test starts the built
 * program once per seed and looks at who plays; the other takes a two-player match through a
 * single ScriptSession, from aiming and the first hit to the result and the replay, once in each
 * mode. The seed decides which pair plays, so names, buttons and expected scores are taken from
 * earlier dumps and not written down. All steps of the match share one session, so each relies on
 * the state the step before has left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "arena/script_session.h"
#include "settings/hero_roster.h"

namespace sb {
namespace {

using namespace test;

// Twelve fixed seeds make the outcome repeatable while giving both pairs a chance to appear. The
// program runs as a separate process for each of them.
TEST(ArenaScript, TwoPlayersAreAlwaysAFixedPairWithTheClockAndFullMetersShown) {
    const fs::path prefs = FreshDirectory("spinbrawl-pairs");
    std::set<std::string> pairs;
    for (int seed = 1; seed <= 12; ++seed) {
        const std::string command =
            "printf 'pref HowManyPlayer 2\\nload 1\\nframes 1\\ndump\\n' | " +
            std::string(SPINBRAWL_BINARY) + " --headless --script - --seed " +
            std::to_string(seed) + " --prefs-dir " + prefs.string();
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        // The output is read to its end before pclose, which waits for the program: a full pipe
        // would otherwise keep it from finishing.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        ASSERT_EQ(::pclose(pipe), 0) << output;
        const json dump = LastDump(output);
        const json arena = dump["state"]["ButtonCrossScript"];
        std::string pair;
        // Names are joined in roster order, so a pair has one spelling, ThorIron and not IronThor.
        for (const HeroInfo& info : kRoster)
            if (arena["Open" + std::string(info.name)].get<bool>()) pair += info.name;
        EXPECT_TRUE(pair == "ThorIron" || pair == "CaptainHulk") << pair;
        pairs.insert(pair);
        EXPECT_EQ(dump["texts"]["CountDownText"], "Time\n100");
        for (const HeroInfo& info : kRoster)
            EXPECT_EQ(dump["texts"][std::string(info.name) + "LeftBulletText"], "5");
    }
    EXPECT_EQ(pairs.size(), 2u) << "both pairs occur over the seeds";
    fs::remove_all(prefs);
}

// Brings an angle into the range from -180 to 180, so 350 becomes -10. Without it, headings of 359
// and 1 degrees would seem 358 apart instead of 2.
float Wrap(float degrees) {
    return std::remainder(degrees, 360.0f);
}

struct MatchCase {
    bool hardcore;
    std::uint64_t seed;
};

// GoogleTest finds this by the parameter's type, so it has to stay in the same namespace as
// MatchCase.
void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << (c.hardcore ? "hardcore" : "plain") << ", seed " << c.seed;
}

class ScriptedMatch : public ::testing::TestWithParam<MatchCase> {};

// Plays one match from start to finish. Frames pass only through the session's commands, so a dump
// between them reads the state without moving the game on.
TEST_P(ScriptedMatch, PlaysFromTheFirstShotToTheResultAndReplays) {
    const MatchCase param = GetParam();
    ScriptSession session(param.seed);
    json dump = session.Run("pref HowManyPlayer 2\npref HardCore " +
                            std::to_string(param.hardcore ? 1 : 0) + "\nload 1\nframes 1\ndump\n");
    const json start = dump["state"]["ButtonCrossScript"];
    // One flag settles the pair: Thor shoots at Iron, or else Hulk shoots at Captain.
    const bool thorIron = start["OpenThor"].get<bool>();
    const HeroInfo& shooter = Info(thorIron ? Hero::Thor : Hero::Hulk);
    const HeroInfo& victim = Info(thorIron ? Hero::Iron : Hero::Captain);
    const std::string shooterName(shooter.name);
    const std::string victimName(victim.name);
    const std::string button(shooter.button);

    // Wait until the next spin step would face the victim, then tap: the press reverses the
    // spin, the release fires along the facing.
    SceneObject& hero = session.Named(shooterName);
    SceneObject& target = session.Named(victimName);
    const std::string directionFlag = "RotateRight" + shooterName;
    for (int frame = 0; frame < 120; ++frame) {
        const Vec3 from = hero.Position();
        const Vec3 to = target.Position();
        // An angle of 0 faces up and grows counterclockwise, hence the negated x. A target
        // straight to the right gives atan2(-1, 0), which is -90 degrees.
        const float wanted = std::atan2(-(to.x - from.x), to.y - from.y) / kDegToRad;
        const bool right = session.Run("dump\n")["state"][shooterName + "Movement"][directionFlag];
        const float next = hero.Rotation() + (right ? 5.0f : -5.0f);
        // The spin moves 5 degrees a frame, so a window of 2.6 to either side, just over half a
        // step, cannot be jumped over. A full turn takes 72 of the 120 frames allowed.
        if (std::abs(Wrap(next - wanted)) <= 2.6f) break;
        session.Run("frames 1\n");
    }
    const bool before = session.Run("dump\n")["state"][shooterName + "Movement"][directionFlag];
    dump = session.Run("tap " + button + "\nframes 1\ndump\n");
    EXPECT_NE(dump["state"][shooterName + "Movement"][directionFlag].get<bool>(), before);
    EXPECT_EQ(session.Game().FindAllWithTag(std::string(shooter.projectileTag)).size(), 1u);

    // The shot crosses the arena in under 2 s; the victim is taken away in the next frame.
    json hit;
    // Stepping one frame at a time makes hit the dump of the very frame in which the victim
    // vanishes. If the shot misses, the loop runs out and the checks below fail.
    for (int frame = 0; frame < 120; ++frame) {
        hit = session.Run("frames 1\ndump\n");
        if (!ObjectIn(hit, victimName)["active"].get<bool>()) break;
    }
    const json scored = hit["state"];
    EXPECT_EQ(scored["ButtonCrossScript"][shooterName + "Point"], 1);
    EXPECT_EQ(scored["ButtonCrossScript"][victimName + "Died"], true);
    EXPECT_EQ(scored["KDManagerScript"][shooterName + "Kill"], 1);
    EXPECT_EQ(scored["KDManagerScript"][victimName + "Death"], 1);
    EXPECT_EQ(hit["texts"][shooterName + "PointText"], "1");

    // Away for 3 s, back inside the arena inset by 2 units.
    dump = session.Run("wait 2.95\ndump\n");
    EXPECT_FALSE(ObjectIn(dump, victimName)["active"].get<bool>());
    dump = session.Run("wait 0.1\ndump\n");
    const json back = ObjectIn(dump, victimName);
    EXPECT_TRUE(back["active"].get<bool>());
    EXPECT_FALSE(dump["state"]["ButtonCrossScript"][victimName + "Died"].get<bool>());
    // The bounds are half the arena's width and height less the inset: 8.889 - 2 and 5 - 2.
    EXPECT_LE(std::abs(back["x"].get<double>()), 6.889);
    EXPECT_LE(std::abs(back["y"].get<double>()), 3.0);

    // A hold walks along the facing at 2 units a second.
    dump = session.Run("hold " + button + "\nframes 1\ndump\n");
    const json walkFrom = ObjectIn(dump, shooterName);
    const Vec2 facing = FacingFromDegrees(walkFrom["angle"].get<float>());
    dump = session.Run("wait 1\ndump\nrelease " + button + "\nframes 1\n");
    const json walkTo = ObjectIn(dump, shooterName);
    EXPECT_NEAR(walkTo["x"].get<double>() - walkFrom["x"].get<double>(), facing.x * 2, 1e-3);
    EXPECT_NEAR(walkTo["y"].get<double>() - walkFrom["y"].get<double>(), facing.y * 2, 1e-3);

    // Run out the clock; the result reflects whatever the last shot did.
    dump = session.Run("wait 3\ndump\n");
    const json ledger = dump["state"]["KDManagerScript"];
    const auto count = [&](const std::string& field) { return ledger[field].get<int>(); };
    const float left = dump["state"]["ButtonCrossScript"]["CurrentTime"].get<float>();
    // The match ends with one second left on the clock, as the label shows. The extra 0.02 s is
    // slightly more than one frame and covers rounding: with 90 s left the wait is 89.02 s.
    dump = session.Run("wait " + std::to_string(left - 1 + 0.02) + "\ndump\n");
    const json arena = dump["state"]["ButtonCrossScript"];
    ASSERT_TRUE(arena["IsGameOver"].get<bool>());
    EXPECT_EQ(dump["texts"]["CountDownText"], "Time\n1");
    EXPECT_TRUE(ObjectIn(dump, "OverPanel")["active"].get<bool>());
    EXPECT_FALSE(ObjectIn(dump, "ThanosWinsText")["active"].get<bool>()) << "no enemy here";
    std::map<std::string, int> score;
    for (const std::string& name : {shooterName, victimName}) {
        const int kills = count(name + "Kill");
        const int deaths = count(name + "Death");
        // In hardcore a death costs a point. One kill and one death give 0 there and 1 in the
        // plain mode, where the label ends in "1 / 1 > 1".
        score[name] = param.hardcore ? kills - deaths : arena[name + "Point"].get<int>();
        EXPECT_EQ(arena[name + "Point"].get<int>(), param.hardcore ? kills - deaths : kills);
        const std::string expected = std::to_string(kills) + " / " + std::to_string(deaths) +
                                     " > " + std::to_string(score[name]);
        const std::string label = dump["texts"][name + "Text"];
        // The label's start, up to the colon and blank, is cut off, as only the numbers are under
        // test.
        EXPECT_EQ(label.substr(label.find(": ") + 2), expected);
    }
    const int best = std::max(score[shooterName], score[victimName]);
    // With equal scores both heroes must be shown as winners.
    for (const std::string& name : {shooterName, victimName})
        EXPECT_EQ(ObjectIn(dump, "Winner" + name)["active"].get<bool>(), score[name] == best)
            << name;
    // A hero from the pair that sat out, who must have neither a winner's sign nor a score line.
    const std::string other = thorIron ? "Hulk" : "Thor";
    EXPECT_FALSE(ObjectIn(dump, "Winner" + other)["active"].get<bool>());
    EXPECT_EQ(dump["texts"][other + "Text"], "");
    const std::vector<std::string> logs = session.Logs();
    EXPECT_NE(std::find(logs.begin(), logs.end(), std::to_string(best)), logs.end());

    // Replay: the same mode, from nothing.
    dump = session.Run("click Replay\nframes 1\ndump\n");
    EXPECT_EQ(dump["scene"], "SampleScene");
    // The mode has to outlast the replay while points, kills and clock start again.
    EXPECT_EQ(dump["prefs"]["HardCore"], param.hardcore ? 1 : 0);
    EXPECT_EQ(dump["prefs"]["HowManyPlayer"], 2);
    const json again = dump["state"]["ButtonCrossScript"];
    EXPECT_FALSE(again["IsGameOver"].get<bool>());
    for (const HeroInfo& info : kRoster) EXPECT_EQ(again[std::string(info.name) + "Point"], 0);
    EXPECT_EQ(dump["state"]["KDManagerScript"][shooterName + "Kill"], 0);
    EXPECT_EQ(dump["texts"]["CountDownText"], "Time\n100");
}

INSTANTIATE_TEST_SUITE_P(PlainAndHardcore, ScriptedMatch,
                         ::testing::Values(MatchCase{false, 3}, MatchCase{true, 8}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores here, and
                             // each name must be unique within the suite.
                             return info.param.hardcore ? std::string("Hardcore")
                                                        : std::string("Plain");
                         });

}  // namespace
}  // namespace sb
