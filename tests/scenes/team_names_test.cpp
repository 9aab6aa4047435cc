/*
 * Plays one frame of Galaxian for each mix of look, player count and seed, 24 runs in all, then
 * reads the team names back from the scene's text objects. The wording to expect is worked out
 * from the hero objects that are active, so the check holds whichever heroes a seed puts in play.
 * Upper gives the spelling to compare with, and Hue lets two colours match although their
 * brightness differs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/runtime.h"
#include "scenes/arena_art.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"
#include "settings/hero_roster.h"

namespace sb {
namespace {

/// The hue of `c`, degrees.
float Hue(Color c) {
    const float high = std::max({c.r, c.g, c.b});
    const float low = std::min({c.r, c.g, c.b});
    const float span = high - low;
    // A grey has no hue; returning 0 here also keeps the divisions below from dividing by zero.
    if (span <= 0) return 0;
    // Red counts from 0, green from 2 and blue from 4, in steps of 60 degrees. Only the red case
    // can fall below zero: {1, 0, 0.5} gives -0.5, so -30, which is returned as 330.
    float hue = high == c.r   ? (c.g - c.b) / span
                : high == c.g ? 2 + (c.b - c.r) / span
                              : 4 + (c.r - c.g) / span;
    hue *= 60;
    return hue < 0 ? hue + 360 : hue;
}

std::string Upper(std::string_view name) {
    std::string upper(name);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Wherever Galaxian names a team (beside its corners, on its goal banner, on its winner banner),
// it names only the heroes whose paddles play, each in his own colour in either look; the
// winner banner says "WIN" for two and "WINS" for one.
TEST(TeamNames, NameOnlyTheHeroesInPlayEachInHisOwnColour) {
    for (const bool dark : {false, true}) {
        for (const int players : {2, 3, 4}) {
            for (const int seed : {1, 2, 3, 4}) {
                SCOPED_TRACE(std::to_string(players) + " players, seed " + std::to_string(seed) +
                             (dark ? ", dark" : ", light"));
                ResetClassState();
                Runtime runtime(PreferenceStore(), static_cast<std::uint32_t>(seed));
                RegisterScenes(runtime);
                // Both preferences are set before the scene loads, so they are in place for
                // whatever the load builds.
                runtime.Prefs().SetInt("GalaxyPlayer", players);
                runtime.Prefs().SetInt("DarkMode", dark ? 1 : 0);
                runtime.LoadSceneNow(3);
                runtime.Frame(1.0f / 60);
                for (const bool thorHulk : {true, false}) {
                    const std::string team = thorHulk ? "ThorHulk" : "IronCaptain";
                    std::string expected;
                    int playing = 0;
                    for (const HeroInfo& info : kRoster) {
                        if ((info.team == GalaxianTeam::ThorHulk) != thorHulk) continue;
                        if (!runtime.FindByName(std::string(info.name))->ActiveSelf()) continue;
                        expected += (expected.empty() ? "" : " \xC2\xB7 ") + Upper(info.name);
                        ++playing;
                    }
                    for (const std::string& line :
                         {team + "Name", "TempWin" + team + "Names", "Win" + team + "Names"}) {
                        std::string read;
                        const SceneObject* dot = runtime.FindByName(line + "Dot");
                        ASSERT_NE(dot, nullptr) << line;
                        for (const HeroInfo& info : kRoster) {
                            const SceneObject* name =
                                runtime.FindByName(line + std::string(info.name));
                            // A hero with no text object on this line, or an empty one, adds
                            // nothing. One who is named but not in play makes the line longer than
                            // expected, so the comparison below fails.
                            if (!name || name->text->text.empty()) continue;
                            if (!read.empty()) read += " " + dot->text->text + " ";
                            read += name->text->text;
                            EXPECT_NEAR(Hue(name->text->color), Hue(HeroColour(info.hero)), 12)
                                << line << ": " << info.name << " in another colour";
                        }
                        // Both strings are gathered in kRoster order, so this checks who is named
                        // and not the order on screen.
                        EXPECT_EQ(read, expected) << line;
                    }
                    EXPECT_EQ(runtime.FindByName("Win" + team + "Word")->text->text,
                              playing == 1 ? "WINS" : "WIN");
                }
                ResetClassState();
            }
        }
    }
}

}  // namespace
}  // namespace sb
