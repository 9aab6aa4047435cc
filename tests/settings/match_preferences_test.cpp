#include <gtest/gtest.h>

#include "platform/preference_store.h"
#include "settings/match_preferences.h"
#include "settings/mode_actions.h"

namespace sb {
namespace {

TEST(MatchPreferences, ModeActionsWriteOnlyTheirKeysOnTopOfWhatIsStored) {
    PreferenceStore store;
    MatchPreferences prefs(store);
    prefs.Apply(*FindModeAction("TwoPlayerHardCore"));
    prefs.Apply(*FindModeAction("OnePlayer"));
    EXPECT_EQ(store.GetInt("HowManyPlayer"), 1);
    EXPECT_EQ(store.GetInt("HardCore"), 1) << "OnePlayer does not write HardCore";
    prefs.Apply(*FindModeAction("TwoPlayerWithThanos"));
    EXPECT_EQ(store.All().size(), 3u);
    EXPECT_EQ(store.GetInt("Thanos"), 21);
    EXPECT_EQ(FindModeAction("TwoPlayerCapture")->scene, SceneIndex::CaptureArea);
    EXPECT_EQ(FindModeAction("FourPlayerGalxian")->scene, SceneIndex::Galaxian);
    EXPECT_EQ(FindModeAction("FourPlayerWithObstacles"), nullptr)
        << "the singular name is the real one";
}

TEST(MatchPreferences, ReturningToTheMenuClearsOnlyTheModeKeys) {
    PreferenceStore store;
    MatchPreferences prefs(store);
    for (const char* key : {"HowManyPlayer", "ObsLao", "HardCore", "Thanos", "GalaxyPlayer",
                            "SmartThanos", "Muted", "DarkMode"})
        prefs.Write(key, 1);
    prefs.ClearModeKeys();
    EXPECT_EQ(store.All(), (std::map<std::string, std::int32_t>{
                               {"DarkMode", 1}, {"Muted", 1}, {"SmartThanos", 1}}));
    EXPECT_EQ(prefs.Read("HowManyPlayer"), 0);
    EXPECT_EQ(prefs.Read("DarkMode", 0), 1);
}

}  // namespace
}  // namespace sb
