/*
 * Plays a two-player capture match from start to replay through one scripted session. The test
 * steers a hero to the nearest base by watching his rotation and then holding his button, and it
 * reads the outcome both from JSON dumps and from the live objects. The painted count taken after
 * the walk is the number that the live label, the result label and the winner are checked against.
 * The steps depend on each other: the result needs a painted base, and the replay check needs a
 * finished match to clear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "arena/script_session.h"
#include "settings/hero_roster.h"
#include "sounds/sound_manager.h"

namespace sb {
namespace {

using namespace test;

// The capture result labels as the players read them, written out.
const std::map<std::string, std::string> kCaptureLabels{
    {"Thor", "YELLOW                      : "},
    {"Captain", "BLUE                            : "},
    {"Hulk", "GREEN                         : "},
    {"Iron", "RED                               : "},
};

// Searching backwards from position 0 can match only at the start of the name, so this is a prefix
// test. The objects are copied, so the list stays usable after the dump is replaced.
std::vector<json> Bases(const json& dump) {
    std::vector<json> bases;
    for (const json& object : dump["objects"])
        if (object["name"].get<std::string>().rfind("Base", 0) == 0) bases.push_back(object);
    return bases;
}

// This is a running total, so callers compare it with an earlier reading instead of expecting a
// fixed number.
int ButtonSounds() {
    return SoundManager::instance->ButtonFx->sound->Plays();
}

// Brings an angle difference into -180 to 180, so 350 becomes -10 and a hero just across the full
// turn counts as close.
float Wrap(float degrees) {
    return std::remainder(degrees, 360.0f);
}

TEST(CaptureScript, AHeroPaintsABaseTheMostBasesWinAndAReplayStartsNeutral) {
    ScriptSession session(4);
    json dump = session.Run("pref HowManyPlayer 2\nload 2\nframes 1\ndump\n");
    EXPECT_EQ(dump["scene"], "CaptureArea");
    EXPECT_EQ(dump["texts"]["CountDownText"], "Time\n50");
    const std::vector<json> bases = Bases(dump);
    ASSERT_GE(bases.size(), 12u);
    for (const json& base : bases) EXPECT_EQ(base["tag"], "Base");
    const json& arena = dump["state"]["ButtonCrossScript"];
    // The draw opens either Thor with Iron or Captain with Hulk. The painter and his rival are
    // picked from the pair that is in play, so the test holds for both.
    const bool thorIron = arena["OpenThor"].get<bool>();
    const HeroInfo& painter = Info(thorIron ? Hero::Thor : Hero::Hulk);
    const HeroInfo& other = Info(thorIron ? Hero::Iron : Hero::Captain);
    const std::string name(painter.name);

    // Aim at the nearest base, then walk onto it.
    SceneObject& hero = session.Named(name);
    // Measures from the hero's live position, while the base's place comes from the first dump.
    const auto distanceTo = [&](const json& base) {
        return std::hypot(base["x"].get<float>() - hero.Position().x,
                          base["y"].get<float>() - hero.Position().y);
    };
    json target = bases[0];
    for (const json& base : bases)
        if (distanceTo(base) < distanceTo(target)) target = base;
    const std::string targetName = target["name"];
    // With no button held the hero turns on the spot, so the test waits up to 120 frames for him
    // to face the base.
    for (int frame = 0; frame < 120; ++frame) {
        const Vec3 from = hero.Position();
        // Zero degrees faces up and positive angles turn left, hence the negated x. A base
        // straight to the left gives atan2(1, 0), which is 90 degrees.
        const float wanted =
            std::atan2(-(target["x"].get<float>() - from.x), target["y"].get<float>() - from.y) /
            kDegToRad;
        if (std::abs(Wrap(hero.Rotation() - wanted)) <= 6) break;
        session.Run("frames 1\n");
    }
    // Read before the button goes down, because the walk itself may set off the sound.
    const int soundsBefore = ButtonSounds();
    session.Run("hold " + std::string(painter.button) + "\n");
    // Stops on the first dump in which the target is no longer neutral, giving up after 240
    // frames. That dump is kept for the tag check, so the release below must not overwrite it.
    for (int frame = 0; frame < 240; ++frame) {
        dump = session.Run("frames 1\ndump\n");
        if (ObjectIn(dump, targetName)["tag"] != "Base") break;
    }
    session.Run("release " + std::string(painter.button) + "\nframes 1\n");
    EXPECT_EQ(ObjectIn(dump, targetName)["tag"], std::string(painter.baseTag));
    const SceneObject& painted = session.Named(targetName);
    EXPECT_EQ(painted.sprite->color,
              Color(thorIron ? Color{1, 0.92156863f, 0.015686275f, 1} : Color{0, 1, 0, 1}));
    // At least one rather than exactly one, since he may cross other bases on the way.
    EXPECT_GE(ButtonSounds(), soundsBefore + 1) << "the button sound plays";

    // The live labels and the dump count the bases per colour.
    dump = session.Run("frames 1\ndump\n");
    // Taken after the button is released, and reused below as the expected score, because the walk
    // may have painted more than the target.
    const int paintedCount = dump["state"]["ChangeBaseColor"][std::string(painter.baseTag)];
    EXPECT_GE(paintedCount, 1);
    EXPECT_EQ(dump["texts"][name + "PointText"], std::to_string(paintedCount));
    EXPECT_EQ(dump["state"]["ChangeBaseColor"][std::string(other.baseTag)], 0);

    // At 1 second the result: the painter has the most bases.
    const float left = dump["state"]["ButtonCrossScript"]["CurrentTime"].get<float>();
    // Waits until just past the one-second mark: with 40 seconds left it waits 39.02, leaving
    // 0.98.
    dump = session.Run("wait " + std::to_string(left - 1 + 0.02) + "\ndump\n");
    ASSERT_TRUE(dump["state"]["ButtonCrossScript"]["IsGameOver"].get<bool>());
    EXPECT_EQ(dump["texts"][name + "Text"], kCaptureLabels.at(name) + std::to_string(paintedCount));
    EXPECT_EQ(dump["texts"][std::string(other.name) + "Text"],
              kCaptureLabels.at(std::string(other.name)) + "0");
    EXPECT_TRUE(ObjectIn(dump, "Winner" + name)["active"].get<bool>());
    EXPECT_FALSE(ObjectIn(dump, "Winner" + std::string(other.name))["active"].get<bool>());
    EXPECT_FALSE(ObjectIn(dump, "ThanosWinsText")["active"].get<bool>()) << "no enemy here";

    // A replay: the same mode, every base neutral again, nobody with a point.
    dump = session.Run("click ReplayCapture\nframes 1\ndump\n");
    EXPECT_EQ(dump["scene"], "CaptureArea");
    EXPECT_EQ(dump["prefs"]["HowManyPlayer"], 2);
    EXPECT_EQ(dump["texts"]["CountDownText"], "Time\n50");
    EXPECT_FALSE(dump["state"]["ButtonCrossScript"]["IsGameOver"].get<bool>());
    for (const json& base : Bases(dump)) EXPECT_EQ(base["tag"], "Base") << base["name"];
    // Goes through the whole roster, so the two seats that are not in play must read zero as well.
    for (const HeroInfo& info : kRoster) {
        EXPECT_EQ(dump["state"]["ChangeBaseColor"][std::string(info.baseTag)], 0);
        EXPECT_EQ(dump["state"]["ButtonCrossScript"][std::string(info.name) + "Point"], 0);
        EXPECT_EQ(dump["texts"][std::string(info.name) + "PointText"], "0");
    }
}

}  // namespace
}  // namespace sb
