/*
 * Runs both arena scenes through scripted sessions and judges them from the JSON dumps the script
 * prints. The first test stores one mode's preferences, loads an arena and compares the open seats
 * with the buttons, labels and texts shown for them. The second holds the four jump buttons on
 * several screen shapes and checks sampled hero positions against the visible world. Each case
 * starts its own session with a fixed seed, so a failure repeats, and the expected names and keys
 * come from kRoster.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "arena/script_session.h"
#include "settings/hero_roster.h"

namespace sb {
namespace {

using namespace test;

// These numbers are what the script's load command takes, so they have to match the scene order.
constexpr int kBattle = 1;
constexpr int kCapture = 2;

std::string Upper(std::string_view name) {
    std::string upper(name);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

struct SeatCase {
    int arena;
    std::vector<std::pair<std::string, int>> prefs;
};

TEST(ArenaSeats, EachButtonNamesItsHeroAndKeyAndOnlyTheSeatsInPlayAreShown) {
    const std::vector<std::vector<std::pair<std::string, int>>> modes{
        {{"HowManyPlayer", 1}},
        {{"HowManyPlayer", 2}},
        {{"HowManyPlayer", 3}},
        {{"HowManyPlayer", 4}},
        {{"Thanos", 21}},
        {{"ObsLao", 1}},
        {},  // nothing stored: nobody plays
    };
    for (const int arena : {kBattle, kCapture}) {
        for (const auto& prefs : modes) {
            // An empty mode leaves this text empty, so the arena then loads with no mode
            // preference stored by the script.
            std::string script;
            for (const auto& [key, value] : prefs)
                script += "pref " + key + " " + std::to_string(value) + "\n";
            SCOPED_TRACE("arena " + std::to_string(arena) + ": " + script);
            ScriptSession session(5);
            const json dump =
                session.Run(script + "load " + std::to_string(arena) + "\nframes 1\ndump\n");
            const json& state = dump["state"]["ButtonCrossScript"];
            int seats = 0;
            for (const HeroInfo& info : kRoster) {
                const std::string name(info.name);
                const bool open = state["Open" + name].get<bool>();
                // A bool adds 0 or 1, so this counts the open seats while the checks below compare
                // each one with its button and label.
                seats += open;
                EXPECT_EQ(ObjectIn(dump, name + "Button")["active"].get<bool>(), open) << name;
                const std::string label = std::string(info.button) + "Label";
                EXPECT_EQ(ObjectIn(dump, label)["active"].get<bool>(), open) << name;
                EXPECT_EQ(dump["texts"][label],
                          Upper(info.name) + "  " + std::string(info.defaultKeyName));
            }
            // The stored value is the seat count except for Thanos, where 21 means two seats.
            // ObsLao 1 gives one seat, and an empty list must be tested first because prefs[0]
            // would not exist.
            const int wanted = prefs.empty() ? 0 : prefs[0].first == "Thanos" ? 2 : prefs[0].second;
            EXPECT_EQ(seats, wanted);
        }
    }
}

struct ScreenCase {
    int width;
    int height;
};

TEST(ArenaSeats, HeroesHeldForTenSecondsStayInsideTheVisibleWorld) {
    constexpr float kHeroRadius = 0.45f;
    for (const ScreenCase screen : {ScreenCase{1920, 1080}, {1024, 768}, {600, 800}}) {
        for (const int arena : {kBattle, kCapture}) {
            SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                         ", arena " + std::to_string(arena));
            const float halfHeight = 5;
            // The float operand comes first, so no integer division happens: 1920x1080 gives 8.89
            // and 600x800 gives 3.75.
            const float halfWidth = halfHeight * screen.width / screen.height;
            ScriptSession session(7);
            session.Run("screen " + std::to_string(screen.width) + " " +
                        std::to_string(screen.height) + "\npref HowManyPlayer 4\nload " +
                        std::to_string(arena) +
                        "\nhold Jump\nhold Jump2\nhold Jump3\nhold Jump4\n");
            int atTheEdge = 0;
            // Two hundred dumps three frames apart make 600 frames, ten seconds at 60 frames a
            // second. The buttons stay held because the same session continues.
            for (int dumpIndex = 0; dumpIndex < 200; ++dumpIndex) {
                const json dump = session.Run("frames 3\ndump\n");
                for (const HeroInfo& info : kRoster) {
                    const json hero = ObjectIn(dump, std::string(info.name));
                    ASSERT_TRUE(hero["active"].get<bool>()) << info.name;
                    const float x = std::abs(hero["x"].get<float>());
                    const float y = std::abs(hero["y"].get<float>());
                    ASSERT_LE(x + kHeroRadius, halfWidth) << info.name << " at dump " << dumpIndex;
                    ASSERT_LE(y + kHeroRadius, halfHeight) << info.name << " at dump " << dumpIndex;
                    // The margin of 1.1 is the radius 0.45 plus 0.65 of slack. Counting these
                    // samples keeps the bounds checks from passing merely because the heroes never
                    // got near an edge.
                    atTheEdge += x > halfWidth - 1.1f || y > halfHeight - 1.1f;
                }
            }
            EXPECT_GT(atTheEdge, 0) << "the heroes walked far enough to meet an edge";
        }
    }
}

}  // namespace
}  // namespace sb
