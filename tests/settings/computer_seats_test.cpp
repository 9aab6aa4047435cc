/*
 * Checks how empty seats go to the computer, from the mode picked to the seat plan. Table cases
 * run against a fresh in-memory store, and StoreModeChoice results are compared with the store's
 * full contents, so a leftover or extra key fails as surely as a wrong value. The last test starts
 * from stored keys instead, and reads them back as four seat flags.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/preference_store.h"
#include "settings/computer_seats.h"
#include "settings/match_preferences.h"
#include "settings/mode_actions.h"

namespace sb {
namespace {

using Keys = std::map<std::string, std::int32_t>;

// Reads just the first writeCount entries of the action. The map drops their order, so the result
// compares directly with PreferenceStore::All().
Keys KeysOf(const ModeAction& action) {
    Keys keys;
    for (int i = 0; i < action.writeCount; ++i) keys[action.writes[i].key] = action.writes[i].value;
    return keys;
}

TEST(ComputerSeats, EveryModeHasAFourPlayerFormOfTheSameKindInTheSameArena) {
    const std::map<std::string, std::string> expected{
        {"OnePlayer", "FourPlayer"},
        {"OnePlayerWithObstacle", "FourPlayerWithObstacle"},
        {"TwoPlayerWithObstacles", "FourPlayerWithObstacle"},
        {"ThreePlayerHardCore", "FourPlayerHardCore"},
        {"TwoPlayerWithSmartThanos", "FourPlayerWithSmartThanos"},
        {"ThreePlayerCapture", "FourPlayerCapture"},
        {"TwoPlayerGalxian", "FourPlayerGalxian"},
        {"FourPlayerWithThanos", "FourPlayerWithThanos"},
    };
    // Modes missing from the table above are still held to four people and an unchanged scene; the
    // table adds the exact name for some.
    for (const ModeAction& action : kModeActions) {
        const ModeAction& four = FourHeroForm(action);
        SCOPED_TRACE(std::string(action.name));
        EXPECT_EQ(PeopleOf(four), 4);
        EXPECT_EQ(four.scene, action.scene);
        const auto known = expected.find(std::string(action.name));
        if (known != expected.end()) {
            EXPECT_EQ(four.name, known->second);
        }
    }
    // A three-player name guards against PeopleOf simply answering 4.
    EXPECT_EQ(PeopleOf(*FindModeAction("ThreePlayerWithThanos")), 3);
}

// ComputerSeats must be exactly 1: 0, 2, -1 and a missing key store the plain two-player mode.
// With 1, TwoPlayerCapture stores HowManyPlayer 4 and keeps its own 2 in HowManyPeople.
TEST(ComputerSeats, OnlyOneTurnsThemOnAndTheChoiceStoresTheFourHeroFormAndThePeople) {
    const ModeAction& twoCapture = *FindModeAction("TwoPlayerCapture");
    const struct {
        const char* stored;  // "ComputerSeats", or nothing
        int value;
        Keys keys;
    } cases[] = {
        {nullptr, 0, {{"HowManyPlayer", 2}}},
        {"ComputerSeats", 0, {{"ComputerSeats", 0}, {"HowManyPlayer", 2}}},
        {"ComputerSeats", 2, {{"ComputerSeats", 2}, {"HowManyPlayer", 2}}},
        {"ComputerSeats", -1, {{"ComputerSeats", -1}, {"HowManyPlayer", 2}}},
        {"ComputerSeats", 1, {{"ComputerSeats", 1}, {"HowManyPeople", 2}, {"HowManyPlayer", 4}}},
    };
    for (const auto& c : cases) {
        PreferenceStore store;
        MatchPreferences prefs(store);
        // Left over from a match of three seated by the computer, then the back key.
        prefs.Write("HowManyPeople", 3);
        prefs.Write("Thanos", 41);
        if (c.stored) prefs.Write(c.stored, c.value);
        StoreModeChoice(prefs, twoCapture);
        // The stale HowManyPeople 3 and Thanos 41 must be gone, while ComputerSeats itself
        // survives the choice.
        EXPECT_EQ(store.All(), c.keys) << c.value;
    }
    // Four people leave no seat empty: the mode as it is.
    PreferenceStore store;
    MatchPreferences prefs(store);
    prefs.Write("ComputerSeats", 1);
    StoreModeChoice(prefs, *FindModeAction("FourPlayerHardCore"));
    Keys four = KeysOf(*FindModeAction("FourPlayerHardCore"));
    four["ComputerSeats"] = 1;
    EXPECT_EQ(store.All(), four);
}

// Seats are filled from the front by people, so HowManyPeople 1 gives the computer the last three.
// Zero people is valid and gives it all four, but -2 gives it none.
TEST(ComputerSeats, ThePlanGivesTheComputerTheSeatsAfterThePeople) {
    const struct {
        Keys keys;
        std::array<bool, 4> seats;
    } cases[] = {
        {{}, {}},
        {{{"ComputerSeats", 1}}, {}},  // nobody said how many: all four are people
        {{{"ComputerSeats", 1}, {"HowManyPeople", 1}}, {false, true, true, true}},
        {{{"ComputerSeats", 1}, {"HowManyPeople", 3}}, {false, false, false, true}},
        {{{"ComputerSeats", 1}, {"HowManyPeople", 0}}, {true, true, true, true}},
        {{{"ComputerSeats", 1}, {"HowManyPeople", 4}}, {}},
        {{{"ComputerSeats", 1}, {"HowManyPeople", -2}}, {}},
        {{{"ComputerSeats", 0}, {"HowManyPeople", 1}}, {}},
    };
    for (const auto& c : cases) {
        PreferenceStore store;
        MatchPreferences prefs(store);
        for (const auto& [key, value] : c.keys) prefs.Write(key.c_str(), value);
        EXPECT_EQ(PlannedComputerSeats(prefs), c.seats);
    }
}

}  // namespace
}  // namespace sb
