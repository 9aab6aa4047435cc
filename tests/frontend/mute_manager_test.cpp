/*
 * Checks that the mute setting, the paused sound, the stored key and the picture on the button
 * agree at every point tested. The key is read when the menu opens and written by a press, while
 * the pause carries over from one scene to the next. The first tests work inside one runtime; the
 * last plays two separate runs that share nothing but a preference directory.
 */
#include <filesystem>
#include <string>

#include "frontend/menu_fixture.h"
#include "frontend/scripted_run.h"

namespace sb {
namespace {

class MuteTest : public test::MenuFixture {
  protected:
    /// Which picture shows: "muted", "sound on", or what is wrong.
    std::string Picture() {
        // Reads both pictures, so that showing the two together or neither is reported by name
        // instead of passing for one state.
        const bool muted = Shown("Muted");
        const bool on = Shown("SoundOn");
        if (muted == on) return muted ? "both" : "neither";
        return muted ? "muted" : "sound on";
    }
};

TEST_F(MuteTest, TheStoredSettingAppliesWhenTheMenuOpens) {
    struct Case {
        const char* stored;  // nullptr: absent
        int value;
        bool muted;
    };
    // Only a stored 1 mutes; 5, -1 and an absent key leave the sound on. The muted case comes
    // before the 5, so opening the menu must also lift a pause left by the round before.
    const Case cases[] = {
        {nullptr, 0, false}, {"0", 0, false}, {"1", 1, true}, {"5", 5, false}, {"-1", -1, false}};
    for (const Case& c : cases) {
        if (c.stored)
            runtime.Prefs().SetInt("Muted", c.value);
        else
            runtime.Prefs().DeleteKey("Muted");
        // The key is written first because the menu takes the setting over as it opens.
        OpenMenu();
        const std::string what = c.stored ? c.stored : "absent";
        EXPECT_EQ(Mute().Muted(), c.muted) << what;
        EXPECT_EQ(runtime.Sound().Paused(), c.muted) << what;
        EXPECT_EQ(Picture(), c.muted ? "muted" : "sound on") << what;
    }
}

TEST_F(MuteTest, EachPressSwitchesStoresAtOnceAndMakesNoClick) {
    OpenMenu();
    Tap("MutePressed");
    EXPECT_TRUE(Mute().Muted());
    EXPECT_TRUE(runtime.Sound().Paused());
    EXPECT_EQ(runtime.Prefs().GetInt("Muted"), 1);
    EXPECT_EQ(Picture(), "muted");
    Tap("MutePressed");
    EXPECT_FALSE(runtime.Sound().Paused());
    // Compares the whole store, so switching the sound back on must write 0, not delete the key,
    // and must add no other key.
    EXPECT_EQ(runtime.Prefs().All(), (std::map<std::string, std::int32_t>{{"Muted", 0}}));
    EXPECT_EQ(Picture(), "sound on");
    EXPECT_EQ(ClickPlays(), 0);
}

TEST_F(MuteTest, AMuteChosenInTheMenuSilencesTheArenasAndShowsAgainOnReturn) {
    OpenMenu();
    Tap("MutePressed");
    // The arena is opened directly here, not by choosing a mode, so the player count is stored by
    // hand.
    runtime.Prefs().SetInt("HowManyPlayer", 2);
    runtime.LoadSceneNow(1);
    Step();
    EXPECT_TRUE(runtime.Sound().Paused()) << "the pause belongs to the application";
    runtime.Controls().PressBack();
    Step(2);
    ASSERT_EQ(runtime.ActiveSceneIndex(), 0);
    EXPECT_EQ(Picture(), "muted");
}

// Two runs of the program with one preference directory: the second starts muted.
TEST(MuteAcrossRuns, ASecondRunStartsMutedWithTheMutedPicture) {
    const std::filesystem::path dir = test::FreshDirectory();
    // Returns a value, so it uses EXPECT, as ASSERT needs a void function. A run without dumps
    // yields a null JSON value instead of an index past the end.
    const auto run = [&](const std::string& script) {
        const test::ScriptedRun played = test::PlayScript(script, dir);
        EXPECT_EQ(played.code, 0);
        EXPECT_EQ(played.dumps.size(), 1u) << played.out;
        return played.dumps.empty() ? nlohmann::json() : played.dumps[0];
    };
    const auto shown = [](const nlohmann::json& dump, const std::string& name) {
        for (const auto& object : dump["objects"])
            if (object["name"] == name) return object["active"].get<bool>();
        ADD_FAILURE() << "no object " << name;
        return false;
    };
    // The click is the first run's one change to the setting; the second script has no click, so
    // its muted state can come only from the shared directory.
    const nlohmann::json first = run("frames 1\nclick MutePressed\ndump\n");
    EXPECT_EQ(first["state"]["MuteManager"]["IsMuted"], true);
    const nlohmann::json second = run("frames 1\ndump\n");
    EXPECT_EQ(second["state"]["MuteManager"]["IsMuted"], true);
    EXPECT_EQ(second["prefs"]["Muted"], 1);
    EXPECT_TRUE(shown(second, "Muted"));
    EXPECT_FALSE(shown(second, "SoundOn"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sb
