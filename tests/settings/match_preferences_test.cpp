/*
 * Checks which stored keys a mode change removes and which it leaves, comparing the whole store
 * after each step.
 */
#include <gtest/gtest.h>

#include "platform/preference_store.h"
#include "settings/match_preferences.h"
#include "settings/mode_actions.h"

namespace sb {
namespace {

// The second Apply runs on what the first one left, so ObsLao 2 has to disappear when the
// hard-core mode writes its own two keys. SmartThanos goes as well, though ClearModeKeys in the
// next test keeps it.
TEST(MatchPreferences, AModeActionReplacesWhateverModeWasStoredAndKeepsTheRest) {
    PreferenceStore store;
    MatchPreferences prefs(store);
    // What a two-player battle left with the back key, plus an old smart-enemy choice.
    for (const auto& [key, value] : {std::pair{"HowManyPlayer", 2},
                                     {"HardCore", 0},
                                     {"SmartThanos", 31},
                                     {"Muted", 1},
                                     {"DarkMode", 1}})
        prefs.Write(key, value);
    prefs.Apply(*FindModeAction("TwoPlayerWithObstacles"));
    EXPECT_EQ(store.All(),
              (std::map<std::string, std::int32_t>{{"DarkMode", 1}, {"Muted", 1}, {"ObsLao", 2}}));
    prefs.Apply(*FindModeAction("ThreePlayerHardCore"));
    EXPECT_EQ(store.All(),
              (std::map<std::string, std::int32_t>{
                  {"DarkMode", 1}, {"HardCore", 1}, {"HowManyPlayer", 3}, {"Muted", 1}}));
    // An unknown name yields a null pointer, so the dereferenced lookups above rely on exact
    // spelling.
    EXPECT_EQ(FindModeAction("FourPlayerWithObstacles"), nullptr)
        << "the singular name is the real one";
}

// Each key starts at 1, so whatever is missing afterwards was removed by the call.
TEST(MatchPreferences, ReturningToTheMenuClearsOnlyTheModeKeys) {
    PreferenceStore store;
    MatchPreferences prefs(store);
    for (const char* key : {"HowManyPlayer", "ObsLao", "HardCore", "Thanos", "GalaxyPlayer",
                            "HowManyPeople", "SmartThanos", "Muted", "DarkMode", "ComputerSeats"})
        prefs.Write(key, 1);
    prefs.ClearModeKeys();
    EXPECT_EQ(store.All(),
              (std::map<std::string, std::int32_t>{
                  {"ComputerSeats", 1}, {"DarkMode", 1}, {"Muted", 1}, {"SmartThanos", 1}}));
    // A removed key reads as 0, whereas a stored 1 wins over the 0 passed as second argument.
    EXPECT_EQ(prefs.Read("HowManyPlayer"), 0);
    EXPECT_EQ(prefs.Read("DarkMode", 0), 1);
}

}  // namespace
}  // namespace sb
