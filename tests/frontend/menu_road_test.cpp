#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "scenes/game_state.h"

namespace sb {
namespace {

struct ScriptedRun {
    int code = 0;
    std::vector<nlohmann::json> dumps;
    std::string out;
};

/// Plays `script` headless from a fresh preference store, as the program would.
ScriptedRun PlayFromAFreshStore(const std::string& script) {
    // One directory per test: ctest runs them side by side.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("spinbrawl-road-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    ResetClassState();
    Options options;
    options.headless = true;
    options.script = "road.txt";
    options.prefsDir = dir.string();
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    ScriptedRun run;
    run.code = RunHeadless(options, in, out, err);
    EXPECT_TRUE(err.str().empty()) << err.str();
    run.out = out.str();
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') run.dumps.push_back(nlohmann::json::parse(line));
    ResetClassState();
    std::filesystem::remove_all(dir);
    return run;
}

TEST(MenuRoad, AHardcoreBattleFromTheMenuToTheResultAndBackAndOut) {
    const ScriptedRun run = PlayFromAFreshStore(
        "click PlayerChoice\nclick ButtonTwo\nclick TwoPlayerHardCore\ndump\n"
        "frames 1\ndump\nframes 2\ndump\n"  // the loading screen, then the arena
        "wait 101\ndump\n"                  // the clock has run out
        "click MainMenu\nframes 1\ndump\n"
        "back\ndump\n");  // quits: the last dump never comes
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.dumps.size(), 5u) << run.out;
    const nlohmann::json& loading = run.dumps[0];
    EXPECT_EQ(loading["scene"], "MainMenu");
    EXPECT_EQ(loading["state"]["LevelLoaderMainMenu"]["slider"], 0);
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
        const ScriptedRun run = PlayFromAFreshStore(
            std::string("click PlayerChoice\nclick ") + road.count + "\nclick " + road.mode +
            "\nframes 3\ndump\nwait 2\nback\ndump\nback\ndump\n");
        ASSERT_EQ(run.code, 0) << road.mode;
        ASSERT_EQ(run.dumps.size(), 2u) << road.mode << run.out;
        EXPECT_EQ(run.dumps[0]["scene"], road.scene);
        EXPECT_EQ(run.dumps[0]["prefs"], road.prefs);
        EXPECT_EQ(run.dumps[1]["scene"], "MainMenu");
        EXPECT_EQ(run.dumps[1]["prefs"], road.prefs) << "the back key deletes nothing";
    }
}

}  // namespace
}  // namespace sb
