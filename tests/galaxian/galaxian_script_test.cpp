/*
 * Runs the headless game inside the test process on short text scripts and judges it by its output
 * alone. Play returns all the text of a run, Dumps parses the JSON lines in it, and Find picks one
 * object out of a dump. One test reads the match state from two dumps, the other compares whole
 * outputs as strings.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "scenes/game_state.h"

namespace sb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays `script` as `spinbrawl --headless --script` does, with fresh preferences.
std::string Play(const std::string& script, std::uint64_t seed) {
    // The process id and the seed are in the name so that test processes running side by side do
    // not share preferences. It is removed before the run as well, in case an earlier one left it
    // behind.
    const fs::path dir =
        fs::temp_directory_path() /
        ("spinbrawl-galaxian-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    fs::remove_all(dir);
    // Class-level state outlives a run within one process, so it is reset on both sides; a replay
    // must start from the same state as the first run.
    ResetClassState();
    Options options;
    options.headless = true;
    // The commands come from the `in` stream; no file of this name is written here.
    options.script = "galaxian.txt";
    options.seed = seed;
    options.prefsDir = dir.string();
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunHeadless(options, in, out, err), 0) << err.str();
    fs::remove_all(dir);
    ResetClassState();
    return out.str();
}

std::vector<json> Dumps(const std::string& output) {
    std::vector<json> dumps;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') dumps.push_back(json::parse(line));
    return dumps;
}

json Find(const json& dump, const std::string& name) {
    for (const json& object : dump["objects"])
        if (object["name"] == name) return object;
    // An unknown name gives a JSON null instead of an exception.
    return nullptr;
}

TEST(GalaxianScript, ATwoPlayerMatchShowsOneHeroPerTeamAndTheDumpCarriesTheMatchState) {
    const std::vector<json> dumps =
        Dumps(Play("pref GalaxyPlayer 2\nload 3\nframes 1\ndump\ntap Jump\ntap Jump4\n"
                   "tap Jump2\ntap Jump3\ndump\n",
                   7));
    ASSERT_EQ(dumps.size(), 2u);
    const json& start = dumps[0];
    EXPECT_EQ(start["scene"], "Galaxian");
    EXPECT_EQ(start["state"]["GalaxianManager"],
              json::parse(R"({"ThorScore":0,"HulkScore":0,"IronScore":0,"CaptainScore":0,)"
                          R"("IsGameOver":false})"));
    std::string inPlay;
    // Names are joined in this order, so the two valid pairs can only read "ThorIron" and
    // "CaptainHulk".
    for (const char* hero : {"Thor", "Captain", "Hulk", "Iron"}) {
        const bool active = Find(start, hero)["active"];
        EXPECT_EQ(start["texts"][std::string(hero) + "ScoreText"], active ? "0" : "") << hero;
        if (active) inPlay += hero;
    }
    EXPECT_TRUE(inPlay == "ThorIron" || inPlay == "CaptainHulk") << inPlay;

    // Every key pressed: only the two players in the match turn their paddles round.
    const json& flags = dumps[1]["state"]["PalletController"];
    const bool thorIron = inPlay == "ThorIron";
    EXPECT_EQ(flags["MoveUpThor"], thorIron);
    EXPECT_EQ(flags["MoveUpIron"], thorIron);
    EXPECT_EQ(flags["MoveUpCaptain"], !thorIron);
    EXPECT_EQ(flags["MoveUpHulk"], !thorIron);
}

// A whole rally, goals and all, replays byte for byte from its seed.
TEST(GalaxianScript, AMatchReplaysExactlyFromItsSeed) {
    const std::string script =
        "pref GalaxyPlayer 4\nload 3\nwait 1\ntap Jump\ntap Jump2\nwait 1.5\ntap Jump3\n"
        "wait 0.7\ntap Jump4\ntap Jump\nwait 3\ndump\ntap Jump2\nwait 6\ndump\n";
    const std::string first = Play(script, 11);
    EXPECT_EQ(first, Play(script, 11));
    // Without this check the test would also pass if the seed had no effect on the match.
    EXPECT_NE(first, Play(script, 12));
}

}  // namespace
}  // namespace sb
