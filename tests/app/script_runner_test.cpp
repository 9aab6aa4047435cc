#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "platform/behaviour.h"
#include "platform/runtime.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// Wanders by random steps and logs now and then, so any nondeterminism shows in the output.
class Wanderer : public Behaviour {
  protected:
    void OnFrame() override {
        const Vec3 p = Object().Position();
        Object().SetPosition(
            {p.x + Game().Rng().Range(-1.0f, 1.0f), p.y + Game().Rng().Range(-1.0f, 1.0f), 0});
        if (Game().Controls().Pressed("Jump"))
            Game().DebugLog().Write("jump at " + std::to_string(Game().Time().frame));
        if (Game().Controls().BackPressed()) Game().LoadScene(1);
    }
};

struct RunResult {
    int code = 0;
    std::string out;
    std::string err;
};

RunResult RunOnTestScenes(const std::string& script, std::uint64_t seed) {
    Runtime runtime(PreferenceStore(), seed);
    const auto scene = [](Runtime& game) {
        SceneObject& walker = game.CreateObject("Walker");
        walker.tag = "Thor";
        walker.Add<Wanderer>();
        SceneObject& button = game.CreateObject("Go");
        button.ui = UiRect{};
        button.button = Button{[&game] { game.DebugLog().Write("clicked"); }};
        SceneObject& label = game.CreateObject("Label");
        label.text = TextLabel{"Time\n100"};
    };
    runtime.AddScene(0, "Zero", scene);
    runtime.AddScene(1, "One", scene);
    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner(runtime, out, err, "test.txt");
    std::istringstream in(script);
    return {runner.Run(in), out.str(), err.str()};
}

TEST(ScriptRunner, SameSeedAndScriptGiveTheSameBytes) {
    const std::string script =
        "frames 3\ntap Jump\nhold Jump\nwait 0.5\nrelease Jump\ndump\nback\ndump\nclick Go\nscreen "
        "800 600\ndump\n";
    const RunResult first = RunOnTestScenes(script, 9);
    const RunResult second = RunOnTestScenes(script, 9);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(first.out, RunOnTestScenes(script, 10).out);
    EXPECT_NE(first.out.find("log: jump at 4\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("log: clicked\n"), std::string::npos);
}

TEST(ScriptRunner, DumpCarriesTheDocumentedFields) {
    const RunResult run =
        RunOnTestScenes("pref HowManyPlayer 2\npref Zed -4\nunpref Zed\nwait 0.5\ndump\n", 1);
    ASSERT_EQ(run.code, 0) << run.err;
    const auto dump = nlohmann::json::parse(run.out);
    EXPECT_EQ(dump["frame"], 30);
    EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 0.5);
    EXPECT_EQ(dump["scene"], "Zero");
    EXPECT_EQ(dump["index"], 0);
    EXPECT_EQ(dump["objects"][0]["name"], "Walker");
    EXPECT_EQ(dump["objects"][0]["tag"], "Thor");
    EXPECT_EQ(dump["objects"][0]["active"], true);
    EXPECT_TRUE(dump["objects"][0].contains("angle"));
    EXPECT_EQ(dump["texts"]["Label"], "Time\n100");
    EXPECT_EQ(dump["prefs"], (nlohmann::json{{"HowManyPlayer", 2}}));
    EXPECT_TRUE(dump["state"].is_object());
}

TEST(ScriptRunner, BadLinesStopTheRunWithFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"dance\n", "test.txt:1: unknown command 'dance'"},
        {"# fine\n\nwait x\n", "test.txt:3: bad number of seconds 'x'"},
        {"wait -1\n", "test.txt:1: bad number of seconds '-1'"},
        {"wait inf\n", "test.txt:1: bad number of seconds 'inf'"},
        {"frames 2.5\n", "test.txt:1: bad number of frames '2.5'"},
        {"hold Jump5\n", "test.txt:1: unknown button 'Jump5'"},
        {"tap\n", "test.txt:1: 'tap' expects a button"},
        {"pref HowManyPlayer two\n", "test.txt:1: bad value 'two'"},
        {"pref HowManyPlayer 99999999999\n", "test.txt:1: bad value"},
        {"load 9\n", "test.txt:1: no scene with build index 9"},
        {"load Nowhere\n", "test.txt:1: no scene named 'Nowhere'"},
        {"screen 0 600\n", "test.txt:1: bad screen size"},
        {"dump now\n", "test.txt:1: 'dump' expects nothing"},
        {"frames 1\nclick Nothing\n", "test.txt:2: no active button on an object named 'Nothing'"},
    };
    for (const auto& [script, message] : cases) {
        const RunResult run = RunOnTestScenes(script, 1);
        EXPECT_EQ(run.code, 2) << script;
        EXPECT_EQ(run.err.rfind(message, 0), 0u) << script << " gave " << run.err;
    }
    // A bad line is found before anything is played.
    EXPECT_TRUE(RunOnTestScenes("dump\nfly\n", 1).out.empty());
}

TEST(ScriptRunner, QuitEndsTheRunAndCommentsAreIgnored) {
    const RunResult run = RunOnTestScenes("dump # first\n  quit  \ndump\n", 1);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
}

std::string Shell(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    status = ::pclose(pipe);
    return output;
}

TEST(ScriptRunner, PreferencesPersistBetweenRunsOfTheProgram) {
    const fs::path dir = fs::temp_directory_path() / "spinbrawl-script-prefs";
    fs::remove_all(dir);
    const std::string binary = SPINBRAWL_BINARY;
    int status = -1;
    const std::string first = Shell("printf 'pref HowManyPlayer 2\\ndump\\n' | " + binary +
                                        " --headless --script - --prefs-dir " + dir.string(),
                                    status);
    ASSERT_EQ(status, 0) << first;
    EXPECT_EQ(nlohmann::json::parse(first)["prefs"]["HowManyPlayer"], 2);
    const std::string second =
        Shell("printf 'dump\\n' | " + binary + " --headless --script - --prefs-dir " + dir.string(),
              status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(nlohmann::json::parse(second)["prefs"]["HowManyPlayer"], 2);
    fs::remove_all(dir);
}

TEST(CommandLine, ArgumentsAreCheckedWithAUsageLine) {
    const std::pair<std::vector<const char*>, int> cases[] = {
        {{"spinbrawl", "--help"}, 0},
        {{"spinbrawl", "--version"}, 0},
        {{"spinbrawl", "--bogus"}, 2},
        {{"spinbrawl", "--headless"}, 2},
        {{"spinbrawl", "--headless", "--script"}, 2},
        {{"spinbrawl", "--headless", "--script", "-", "--seed", "-3"}, 2},
        {{"spinbrawl", "--headless", "--script", "-", "--seed", "12x"}, 2},
        {{"spinbrawl", "--window", "800by600"}, 2},
        {{"spinbrawl", "--headless", "--script", "/nonexistent/script.txt"}, 2},
    };
    for (const auto& [argv, expected] : cases) {
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        const int code = RunProgram(static_cast<int>(argv.size()), argv.data(), in, out, err);
        EXPECT_EQ(code, expected) << argv.back();
        if (expected == 0) {
            EXPECT_FALSE(out.str().empty());
        } else {
            EXPECT_NE(err.str().find("spinbrawl: "), std::string::npos) << argv.back();
        }
    }
    const ParsedCommandLine parsed = ParseCommandLine(
        6,
        std::vector<const char*>{"x", "--window", "800x600", "--seed", "5", "--fullscreen"}.data());
    EXPECT_TRUE(parsed.error.empty());
    EXPECT_EQ(parsed.options.windowWidth, 800);
    EXPECT_EQ(*parsed.options.seed, 5u);
    EXPECT_TRUE(parsed.options.fullscreen);
}

}  // namespace
}  // namespace sb

namespace sb {
namespace {

// A real four-player match with firing and hits replays byte for byte from its seed.
TEST(ScriptRunner, ArenaMatchReplaysExactlyFromItsSeed) {
    const std::string script =
        "pref HowManyPlayer 4\nload 1\nframes 10\n"
        "hold Jump\nhold Jump3\nwait 0.4\nrelease Jump\ntap Jump2\nwait 0.3\nrelease Jump3\n"
        "tap Jump4\ntap Jump\nwait 1\ndump\ntap Jump2\ntap Jump3\nwait 4\ndump\n";
    const auto run = [&](std::uint64_t seed) {
        const fs::path dir = fs::temp_directory_path() / ("spinbrawl-replay-" + std::to_string(seed));
        fs::remove_all(dir);
        Options options;
        options.headless = true;
        options.script = "replay.txt";
        options.seed = seed;
        options.prefsDir = dir.string();
        std::istringstream in(script);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunHeadless(options, in, out, err), 0) << err.str();
        fs::remove_all(dir);
        return out.str();
    };
    const std::string first = run(11);
    EXPECT_EQ(first, run(11));
    EXPECT_NE(first, run(12));
}

}  // namespace
}  // namespace sb
