/*
 * Plays short scripts against two tiny scenes, and through the program's own entry points where
 * arguments, stored preferences or a real match matter. RunOnTestScenes builds a new runtime from
 * a script and a seed and hands back exit code, output and errors, so that runs can be compared as
 * plain strings. The scenes hold an object that walks at random, which makes the seed visible in
 * every dump of them. Other tests keep one runner over several inputs or feed it a stream far too
 * long to store. Tests that touch preference directories or the environment clean up after
 * themselves, because later tests share both.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "app/script_source.h"
#include "platform/behaviour.h"
#include "platform/runtime.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// Wanders by random steps and logs now and then, so any nondeterminism shows in the output.
class Wanderer : public Behaviour {
  protected:
    // Both steps come from the game's seeded source. Values in a braced list are evaluated from
    // left to right, so x draws before y and a seed gives one path.
    void OnFrame() override {
        const Vec3 p = Object().Position();
        Object().SetPosition(
            {p.x + Game().Rng().Range(-1.0f, 1.0f), p.y + Game().Rng().Range(-1.0f, 1.0f), 0});
        if (Game().Controls().Pressed("Jump"))
            Game().DebugLog().Write("jump at " + std::to_string(Game().Time().frame));
        // Lets the script's back command show in the next dump, as a change from scene 0 to scene
        // 1.
        if (Game().Controls().BackPressed()) Game().LoadScene(1);
    }
};

struct RunResult {
    int code = 0;
    std::string out;
    std::string err;
};

// Registers one builder under two indices, so after a scene change the contents are alike and the
// scene's name and index tell them apart.
void AddTestScenes(Runtime& runtime) {
    const auto scene = [](Runtime& game) {
        SceneObject& walker = game.CreateObject("Walker");
        walker.tag = "Thor";
        walker.Add<Wanderer>();
        SceneObject& button = game.CreateObject("Go");
        button.ui = UiRect{};
        // The callback holds a reference to the runtime that created the object, so it must not be
        // called after that runtime is gone.
        button.button = Button{[&game] { game.DebugLog().Write("clicked"); }};
        SceneObject& label = game.CreateObject("Label");
        label.text = TextLabel{"Time\n100"};
    };
    runtime.AddScene(0, "Zero", scene);
    runtime.AddScene(1, "One", scene);
}

// Nothing is shared between calls: each has its own runtime, streams and in-memory preferences.
// The name test.txt is what error messages start with.
RunResult RunOnTestScenes(const std::string& script, std::uint64_t seed) {
    Runtime runtime(PreferenceStore(), seed);
    AddTestScenes(runtime);
    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner(runtime, out, err, "test.txt");
    std::istringstream in(script);
    // A braced list is evaluated in order, so the script has finished before either stream is
    // read. As arguments of an ordinary function call the three could run in any order.
    return {runner.Run(in), out.str(), err.str()};
}

// Equal output alone would also come from a game that ignored its seed, so a run with seed 10 must
// differ from the two with seed 9.
TEST(ScriptRunner, SameSeedAndScriptGiveTheSameBytes) {
    const std::string script =
        "frames 3\ntap Jump\nhold Jump\nwait 0.5\nrelease Jump\ndump\nback\ndump\nclick Go\nscreen "
        "800 600\ndump\n";
    const RunResult first = RunOnTestScenes(script, 9);
    const RunResult second = RunOnTestScenes(script, 9);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(first.out, RunOnTestScenes(script, 10).out);
    // Three frames have been played when the tap comes, so the press is seen in the fourth.
    EXPECT_NE(first.out.find("log: jump at 4\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("log: clicked\n"), std::string::npos);
}

TEST(ScriptRunner, DumpCarriesTheDocumentedFields) {
    const RunResult run =
        RunOnTestScenes("pref HowManyPlayer 2\npref Zed -4\nunpref Zed\nwait 0.5\ndump\n", 1);
    ASSERT_EQ(run.code, 0) << run.err;
    // The whole output is parsed as a single JSON value, so a log line in it would fail here. The
    // script presses no button, and Wanderer therefore writes none.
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
    // Compared as a whole object: Zed was set and then removed, and must leave no key behind.
    EXPECT_EQ(dump["prefs"], (nlohmann::json{{"HowManyPlayer", 2}}));
    EXPECT_TRUE(dump["state"].is_object());
}

TEST(ScriptRunner, BadLinesStopTheRunWithFileAndLine) {
    const std::pair<std::string, const char*> cases[] = {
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
        // Keys go into JSON, which carries only UTF-8.
        {"pref \xff 1\n", "test.txt:1: key is not valid UTF-8"},
        {"frames 1\nunpref Dark\xc0\xafMode\n", "test.txt:2: key is not valid UTF-8"},
        {"pref \xed\xa0\x80 1\n", "test.txt:1: key is not valid UTF-8"},
        {"pref Cut\xe2\x82 1\n", "test.txt:1: key is not valid UTF-8"},
        {"dump\n" + std::string(ScriptRunner::kMaxLineBytes + 1, 'x'),
         "test.txt:2: line longer than 65536 bytes"},
    };
    for (const auto& [script, message] : cases) {
        const RunResult run = RunOnTestScenes(script, 1);
        // The label is cut to 80 characters because one script is longer than the line limit of
        // 65536 bytes.
        EXPECT_EQ(run.code, 2) << script.substr(0, 80);
        // rfind from position 0 can match only at the start, so a row may give just the beginning
        // of its message.
        EXPECT_EQ(run.err.rfind(message, 0), 0u) << script.substr(0, 80) << " gave " << run.err;
    }
    // Lines are played as they are read: what came before a bad line has played.
    const RunResult partly = RunOnTestScenes("dump\nfly\ndump\n", 1);
    // A dump is one line of output, so the number of line breaks is the number of dumps played:
    // the one before the bad line, not the one after it.
    EXPECT_EQ(std::count(partly.out.begin(), partly.out.end(), '\n'), 1) << partly.out;
    EXPECT_EQ(partly.err, "test.txt:2: unknown command 'fly'\n");
}

// Covers a comment behind a command and blanks around one. Only the dump before quit may print,
// hence one line break.
TEST(ScriptRunner, QuitEndsTheRunAndCommentsAreIgnored) {
    const RunResult run = RunOnTestScenes("dump # first\n  quit  \ndump\n", 1);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
}

// Returns the command's standard output and puts its wait status in status. If the pipe cannot be
// opened, status keeps the value it came with, so callers start it at a value other than 0. For a
// pipeline the shell reports the last command, which here is the program and not printf.
std::string Shell(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    status = ::pclose(pipe);
    return output;
}

// The two runs are separate processes with only the directory in common, so the value in the
// second dump must have come from disk.
TEST(ScriptRunner, PreferencesPersistBetweenRunsOfTheProgram) {
    const fs::path dir = fs::temp_directory_path() / "spinbrawl-script-prefs";
    // A value stored by an earlier, broken-off test run could otherwise make this one pass.
    fs::remove_all(dir);
    const std::string binary = SPINBRAWL_BINARY;
    int status = -1;
    // The doubled backslash leaves the line break for printf to make, so the shell still gets its
    // command on one line.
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
        {{"spinbrawl", "--headless", "--script", "/"}, 2},
    };
    // Every row gets its own streams, so no message can be mistaken for that of the row before.
    for (const auto& [argv, expected] : cases) {
        std::istringstream empty;
        StreamScriptSource in(empty);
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
    // The count includes the program's name in the first place. The array lives only until the end
    // of this statement, so the checks below use the parsed values alone.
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
    // Holds and taps of the four buttons overlap on purpose, so that walking, turning and firing
    // mix before the first dump. The last wait gives the shots time to land.
    const std::string script =
        "pref HowManyPlayer 4\nload 1\nframes 10\n"
        "hold Jump\nhold Jump3\nwait 0.4\nrelease Jump\ntap Jump2\nwait 0.3\nrelease Jump3\n"
        "tap Jump4\ntap Jump\nwait 1\ndump\ntap Jump2\ntap Jump3\nwait 4\ndump\n";
    // The directory is removed before and after each run, so the second run with a seed starts
    // from the same empty preferences as the first.
    const auto run = [&](std::uint64_t seed) {
        const fs::path dir =
            fs::temp_directory_path() / ("spinbrawl-replay-" + std::to_string(seed));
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
    // Shows that the seed really steers the match, without which the equality above would prove
    // little.
    EXPECT_NE(first, run(12));
}

}  // namespace
}  // namespace sb

namespace sb {
namespace {

// Serves `count` empty lines and then `last`, never holding more than a small chunk of them.
class EmptyLines : public std::streambuf {
  public:
    EmptyLines(std::uint64_t count, std::string last) : left_(count), last_(std::move(last)) {}

  protected:
    // The stream calls this when its current characters are used up. The same chunk is handed out
    // again and again, the last time perhaps only in part, so 2^31 lines take 2048 refills of 2^20
    // bytes and no further memory.
    int_type underflow() override {
        if (left_ > 0) {
            // The smaller value is chosen in 64 bits before the cast, so a large count is not cut
            // off and left_ cannot drop below zero.
            const auto size =
                static_cast<std::size_t>(std::min<std::uint64_t>(left_, chunk_.size()));
            left_ -= size;
            setg(chunk_.data(), chunk_.data(), chunk_.data() + size);
            return '\n';
        }
        // The flag makes the last text appear once; from then on every call reports the end.
        if (!lastServed_ && !last_.empty()) {
            lastServed_ = true;
            setg(last_.data(), last_.data(), last_.data() + last_.size());
            // The conversion keeps a byte such as 0xff from being taken for the end-of-file value.
            return traits_type::to_int_type(last_[0]);
        }
        return traits_type::eof();
    }

  private:
    // The parentheses ask for 2^20 copies of the line break; braces would make a list of two
    // characters.
    std::vector<char> chunk_ = std::vector<char>(1 << 20, '\n');
    std::uint64_t left_;
    std::string last_;
    bool lastServed_ = false;
};

TEST(ScriptRunner, LineNumbersCountPastTwoToTheThirtyOne) {
    Runtime runtime;
    runtime.AddScene(0, "Zero", [](Runtime&) {});
    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner(runtime, out, err, "long.txt");
    EmptyLines lines((1ULL << 31), "bogus\n");
    std::istream in(&lines);
    EXPECT_EQ(runner.Run(in), 2);
    EXPECT_EQ(err.str(), "long.txt:2147483649: unknown command 'bogus'\n");
}

// Hands one runner a line at a time and expects the bytes of a single run. What a line leaves
// behind, such as a held button, must last from one call of Run to the next.
TEST(ScriptRunner, FedInPiecesPlaysAsTheWholeScript) {
    const std::string script =
        "frames 3\nhold Jump\nwait 0.5\nrelease Jump\ndump\nback\nclick Go\nscreen 3 1\ndump\n";
    const RunResult whole = RunOnTestScenes(script, 4);
    ASSERT_EQ(whole.code, 0) << whole.err;

    Runtime runtime(PreferenceStore(), 4);
    AddTestScenes(runtime);
    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner(runtime, out, err, "test.txt");
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        // getline drops the line break, so each piece is also a script whose last line is not
        // terminated.
        std::istringstream piece(line);
        ASSERT_EQ(runner.Run(piece), 0) << err.str();
    }
    EXPECT_EQ(out.str(), whole.out);

    // A frame limit cuts waits short; the commands after it still play.
    runner.SetFrameLimit(runner.FramesPlayed() + 10);
    std::istringstream rest("wait 100\ndump\n");
    ASSERT_EQ(runner.Run(rest), 0);
    EXPECT_EQ(runtime.Time().frame, static_cast<std::int64_t>(runner.FramesPlayed()));
    EXPECT_NE(out.str().find("\"frame\":" + std::to_string(runner.FramesPlayed())),
              std::string::npos);
}

TEST(Program, TellsWhyAScriptOrTheSettingsCannotBeUsed) {
    std::istringstream empty;
    StreamScriptSource in(empty);
    std::ostringstream out;
    std::ostringstream err;
    const char* directory[] = {"spinbrawl", "--headless", "--script", "/"};
    EXPECT_EQ(RunProgram(4, directory, in, out, err), 2);
    EXPECT_EQ(err.str(), "spinbrawl: cannot read script /: it is a directory\n");

    // Neither variable set: the settings cannot be saved anywhere, and the player is told.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string xdgValue = xdg ? xdg : "";
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    std::istringstream script("pref Muted 1\n");
    // No preferences directory is given, so the place for the settings has to come from the
    // environment.
    Options options;
    options.headless = true;
    options.script = "-";
    RunHeadless(options, script, out, err);
    // Put back before the result is checked, since later tests run in the same process. The old
    // pointer xdg serves only to tell whether the variable was set.
    if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
    if (xdg) ::setenv("XDG_CONFIG_HOME", xdgValue.c_str(), 1);
    EXPECT_NE(out.str().find("log: preferences: neither XDG_CONFIG_HOME nor HOME is set; settings "
                             "are kept in memory only"),
              std::string::npos)
        << out.str();
}

}  // namespace
}  // namespace sb
