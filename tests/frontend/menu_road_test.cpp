/*
 * Plays whole journeys through the program from scripts of clicks, frames and key presses, then
 * checks the JSON dumps taken along the way. Each run gets a fresh preference directory, so the
 * stored keys in a dump come from that run alone. The dumps are numbered in script order, and
 * their count also proves that the program quit where the script expects it.
 */
#include <filesystem>
#include <string>

#include "frontend/scripted_run.h"

namespace sb {
namespace {

/// Plays `script` from a fresh preference store.
test::ScriptedRun PlayFromAFreshStore(const std::string& script) {
    // The directory is removed after PlayScript has returned, when its results are already held in
    // the run object.
    const std::filesystem::path dir = test::FreshDirectory();
    test::ScriptedRun run = test::PlayScript(script, dir);
    std::filesystem::remove_all(dir);
    return run;
}

TEST(MenuRoad, AHardcoreBattleFromTheMenuToTheResultAndBackAndOut) {
    const test::ScriptedRun run = PlayFromAFreshStore(
        "click PlayerChoice\nclick ButtonTwo\nclick TwoPlayerHardCore\ndump\n"
        "frames 1\ndump\nframes 2\ndump\n"  // the loading screen, then the arena
        "wait 101\ndump\n"                  // the clock has run out
        "click MainMenu\nframes 1\ndump\n"
        "back\ndump\n");  // quits: the last dump never comes
    // The exit code and the number of dumps are asserted first, because the checks below index
    // into the dumps.
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.dumps.size(), 5u) << run.out;
    const nlohmann::json& loading = run.dumps[0];
    EXPECT_EQ(loading["scene"], "MainMenu");
    EXPECT_EQ(loading["state"]["LevelLoaderMainMenu"]["slider"], 0);
    // Dump 1 comes one frame after the click's dump, a quarter of the way along the slider; two
    // more frames open the arena for dump 2.
    EXPECT_EQ(run.dumps[1]["state"]["LevelLoaderMainMenu"]["slider"], 0.25);
    EXPECT_EQ(loading["prefs"], (nlohmann::json{{"HardCore", 1}, {"HowManyPlayer", 2}}));
    EXPECT_EQ(run.dumps[2]["scene"], "SampleScene");
    EXPECT_EQ(run.dumps[2]["state"]["LevelLoaderMainMenu"], nullptr);
    EXPECT_EQ(run.dumps[3]["state"]["ButtonCrossScript"]["IsGameOver"], true);
    const nlohmann::json& back = run.dumps[4];
    EXPECT_EQ(back["scene"], "MainMenu");
    EXPECT_EQ(back["prefs"], nlohmann::json::object()) << "the five keys went on the way";
    EXPECT_EQ(back["state"]["MuteManager"]["IsMuted"], false);
}

TEST(MenuRoad, CaptureAndGalaxianOpenFromTheMenuAndTheBackKeyComesBack) {
    // The Galaxian road stores its player count under GalaxyPlayer, so the expected keys are part
    // of each case.
    const struct {
        const char* count;
        const char* mode;
        const char* scene;
        nlohmann::json prefs;
    } roads[] = {
        {"ButtonThree", "ThreePlayerCapture", "CaptureArea", {{"HowManyPlayer", 3}}},
        {"ButtonFour", "FourPlayerGalxian", "Galaxian", {{"GalaxyPlayer", 4}}},
    };
    for (const auto& road : roads) {
        const test::ScriptedRun run = PlayFromAFreshStore(
            std::string("click PlayerChoice\nclick ") + road.count + "\nclick " + road.mode +
            "\nframes 3\ndump\nwait 2\nback\ndump\nback\ndump\n");
        ASSERT_EQ(run.code, 0) << road.mode;
        // The script asks for three dumps, but the second back press comes in the menu and quits,
        // so the third never arrives.
        ASSERT_EQ(run.dumps.size(), 2u) << road.mode << run.out;
        EXPECT_EQ(run.dumps[0]["scene"], road.scene);
        EXPECT_EQ(run.dumps[0]["prefs"], road.prefs);
        EXPECT_EQ(run.dumps[1]["scene"], "MainMenu");
        // This differs from the result panel's MainMenu button, which leaves the store empty in
        // the test above.
        EXPECT_EQ(run.dumps[1]["prefs"], road.prefs) << "the back key deletes nothing";
    }
}

}  // namespace
}  // namespace sb
