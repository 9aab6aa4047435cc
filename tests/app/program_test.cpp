// The program as a caller meets it: scripts streamed through a pipe, and every way a run can
// fail to do what it was asked showing as a message and an exit code that is not 0.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/script_source.h"
#include "app/window_run.h"
#include "child_process.h"
#include "platform/behaviour.h"
#include "platform/runtime.h"
#include "support/full_disk.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// Clears whatever an earlier run left at the path and returns it without creating anything there.
// Calling it again with the same name wipes what was stored in between, so each test picks names
// of its own.
fs::path Scratch(const std::string& name) {
    const fs::path path = fs::path(::testing::TempDir()) / ("program-" + name);
    fs::remove_all(path);
    return path;
}

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before a child can open it. A name such as "dump" ends up as program-dump.txt.
std::string WriteScript(const std::string& name, const std::string& text) {
    const fs::path path = Scratch(name + ".txt");
    std::ofstream(path) << text;
    return path.string();
}

// Each reply is awaited before the next line goes out. A program that read its whole input before
// playing would leave the first wait to run into its limit.
TEST(Program, AScriptIsPlayedAsItArrives) {
    // A driver that sends a line only once it has seen what the last one did.
    for (const char* mode : {"--headless", "--fast"}) {
        SCOPED_TRACE(mode);
        test::Child game({mode, "--script", "-", "--prefs-dir", Scratch("stream").string()});
        ASSERT_TRUE(game.Started());
        game.Send("dump\n");
        const std::optional<std::string> first = game.LineStarting("{", 30);
        ASSERT_TRUE(first) << "the first dump comes before the script ends";
        EXPECT_EQ(nlohmann::json::parse(*first)["frame"], 0);
        // Half a second at 60 frames a second is 30 frames, and the first dump came before any
        // frame, so the second one must read exactly 30.
        game.Send("wait 0.5\ndump\n");
        const std::optional<std::string> second = game.LineStarting("{", 30);
        ASSERT_TRUE(second);
        EXPECT_EQ(nlohmann::json::parse(*second)["frame"], 30);
        game.Send("quit\n");
        game.Wait();
        EXPECT_EQ(game.ExitCode(), 0) << game.Errors();
    }
}

// Runs the program once per row and compares its exit code and error text. The rows share one
// preferences directory, since none of them depends on what is stored there.
TEST(Program, EveryOutputAndInputThatFailsGivesAMessageAndANonZeroExit) {
    const std::string dump = WriteScript("dump", "dump\n");
    // Three frames at 60 a second, enough for a run to reach its end, where the screenshot is due.
    const std::string shortRun = WriteScript("short", "wait 0.05\n");
    const std::string prefs = Scratch("failures-prefs").string();
    const struct {
        const char* what;
        std::vector<std::string> args;
        // The flag is true in the rows that close standard input. The second member says where
        // standard output goes, and is nullopt in the rows that leave it alone.
        test::ChildStreams streams;
        // 1 stands for output that could not be written, 2 for a script, option or size that could
        // not be used.
        int exitCode;
        const char* message;
    } cases[] = {
        {"dumps to a full disk",
         {"--headless", "--script", dump, "--prefs-dir", prefs},
         {false, "/dev/full"},
         1,
         "spinbrawl: cannot write the output: No space left on device"},
        {"dumps with standard output closed",
         {"--headless", "--script", dump, "--prefs-dir", prefs},
         {false, ""},
         1,
         "spinbrawl: cannot write the output: Bad file descriptor"},
        {"a windowed run's output closed",
         {"--script", shortRun, "--fast", "--prefs-dir", prefs},
         {false, ""},
         1,
         "spinbrawl: cannot write the output: Bad file descriptor"},
        {"a screenshot on a full disk",
         {"--script", shortRun, "--fast", "--screenshot", "/dev/full", "--prefs-dir", prefs},
         {},
         1,
         "spinbrawl: cannot write screenshot /dev/full: No space left on device"},
        {"a script from standard input, closed",
         {"--headless", "--script", "-", "--prefs-dir", prefs},
         {true, std::nullopt},
         2,
         "<stdin>: cannot be read: Bad file descriptor"},
        {"a windowed script from standard input, closed",
         {"--script", "-", "--fast", "--prefs-dir", prefs},
         {true, std::nullopt},
         2,
         "<stdin>: cannot be read: Bad file descriptor"},
        {"an empty script name", {"--script", ""}, {}, 2, "spinbrawl: --script needs a file name"},
        {"an empty screenshot name",
         {"--script", shortRun, "--screenshot", ""},
         {},
         2,
         "spinbrawl: --screenshot needs a file name"},
        {"a screen larger than a window can draw",
         {"--script", WriteScript("huge", "screen 16384 16384\nwait 0.05\n"), "--fast",
          "--prefs-dir", prefs},
         {},
         2,
         "huge.txt:1: screen size 16384 x 16384 is larger than this window can draw (at most "
         "7680 x 4320, either way up)"},
        {"a window larger than one can be",
         {"--script", shortRun, "--fast", "--window", "16384x16384", "--prefs-dir", prefs},
         {},
         2,
         "spinbrawl: --window 16384x16384 is larger than a window can be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Child game(c.args, c.streams);
        // A child that cannot be started ends the whole test here, so the later rows are not
        // tried.
        ASSERT_TRUE(game.Started());
        game.Wait();
        EXPECT_EQ(game.ExitCode(), c.exitCode) << game.Errors();
        // Searched for instead of compared whole, because a message may have more around it: the
        // row for the huge screen names only the end of the script's path.
        EXPECT_NE(game.Errors().find(c.message), std::string::npos) << game.Errors();
        // A sanitizer build reports on the error stream and could still end with the expected
        // code, so the text is checked as well.
        EXPECT_EQ(game.Errors().find("Sanitizer"), std::string::npos) << game.Errors();
    }
    // Upright, the same size fits.
    test::Child upright(
        {"--script", WriteScript("upright", "screen 4320 7680\n"), "--fast", "--prefs-dir", prefs});
    upright.Wait();
    EXPECT_EQ(upright.ExitCode(), 0) << upright.Errors();
}

// Only the picture's folder is filled. The script and the preferences lie outside it, so the
// screenshot is the one write meant to fail.
TEST(Program, AScreenshotThatDoesNotFitOnTheDiskLeavesTheOneBefore) {
    const fs::path folder = Scratch("shots");
    test::FullDisk disk(folder);
    const fs::path shot = folder / "shot.png";
    std::ofstream(shot) << "the last screenshot";
    const std::string script = WriteScript("shot", "wait 0.05\n");
    const std::string prefs = Scratch("shots-prefs").string();
    // The old picture has to be on the disk before this, or there would be no room for it either.
    disk.Fill();
    test::Child game({"--script", script, "--fast", "--screenshot", shot.string(), "--prefs-dir",
                      prefs, "--window", "640x360"});
    game.Wait();
    disk.Free();
    EXPECT_EQ(game.ExitCode(), 1);
    // The match stops at the path, so the system's reason for the failure is left open.
    EXPECT_NE(game.Errors().find("spinbrawl: cannot write screenshot " + shot.string()),
              std::string::npos)
        << game.Errors();
    std::ifstream in(shot);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "the last screenshot") << "no cut picture in its place";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Comparing the full listing catches both a leftover temporary file, as a second name, and a
    // lost picture, as a missing one.
    EXPECT_EQ(names, std::vector<std::string>{"shot.png"}) << "nothing left beside it";
}

// Without --fast the wait lasts 100 seconds, so the script cannot end by itself before the signal
// arrives. The dump ahead of it shows that playing has begun.
TEST(Program, AWindowedScriptEndedByASignalDoesNotExitAsIfItHadPlayed) {
    const std::string script = WriteScript("long", "dump\nwait 100\n");
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        test::Child game({"--script", script, "--prefs-dir", Scratch("signal-prefs").string()});
        ASSERT_TRUE(game.LineStarting("{", 30)) << "playing";
        ::kill(game.Pid(), signal);
        // This is the raw wait status. The process must die of the very signal it was sent;
        // catching it and returning any exit code, even a failing one, makes WIFSIGNALED false.
        const int status = game.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << "exit code " << game.ExitCode() << ": " << game.Errors();
    }
}

// Closes the window after a few frames, as a player clicking its close button would.
class WindowCloser : public Behaviour {
  protected:
    // The exact frame test pushes a single quit event, at frame 3 of the 60 that the script's wait
    // 1 needs. SDL copies the event into its queue, so a local variable is enough.
    void OnFrame() override {
        if (Game().Time().frame != 3) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
};

// Calls RunWindowed inside the test process with a factory of its own, which puts a scene that
// closes the window where the game's scenes would be.
TEST(Program, AWindowClosedBeforeTheScriptEndsIsNoSuccess) {
    Options options;
    options.script = WriteScript("closed", "wait 1\ndump\n");
    options.fast = true;
    options.windowWidth = 320;
    options.windowHeight = 200;
    // Scratch removes any older picture, so one found at the end could only come from this run.
    options.screenshot = Scratch("closed.png").string();
    std::istringstream empty;
    StreamScriptSource noInput(empty);
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunWindowed(
        options, noInput, out, err,
        [](const Options&, std::uint64_t seed, const std::function<void(Runtime&)>& prepare) {
            auto game = std::make_unique<Runtime>(PreferenceStore(), seed);
            // The callback may be empty, and calling an empty std::function throws.
            if (prepare) prepare(*game);
            game->AddScene(0, "Closing", [](Runtime& runtime) {
                runtime.CreateObject("Closer").Add<WindowCloser>();
            });
            return game;
        });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err.str(), "spinbrawl: the window was closed before the script ended\n");
    // A dump starts with a brace, so finding none shows that the command after the wait was not
    // played.
    EXPECT_EQ(out.str().find('{'), std::string::npos) << "the script stopped there";
    EXPECT_FALSE(fs::exists(options.screenshot)) << "nor is the last picture written";
}

}  // namespace
}  // namespace sb
