/*
 * Tests the windowed game from outside, through screenshots, printed output and exit codes. Some
 * tests call RunWindowed in this process with a small runtime of their own, so that the pixels or
 * log lines are known in advance; others start the real program with arguments and environment
 * variables. Both kinds are driven by short script files written to the temporary directory. The
 * pixel tests share BuildPixelScene, whose coordinates hold only on a 1000 x 500 screen.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/script_source.h"
#include "app/window_run.h"
#include "platform/runtime.h"
#include "png_picture.h"
#include "run_binary.h"

namespace sb {
namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kBackground{31, 31, 41};  // the camera's default background

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, const char* where) {
    // A channel may be off by up to 4, so 35 passes for an expected 31 and 36 does not. The first
    // channel out of range decides, and the message gives both whole colours.
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > 4)
            return ::testing::AssertionFailure()
                   << where << ": (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                   << ") instead of (" << expected[0] << ", " << expected[1] << ", " << expected[2]
                   << ")";
    return ::testing::AssertionSuccess();
}

// Each channel must be above 200, which leaves out the scene's pure colours, as each has a channel
// near 0, and the darker fringe of smoothed letters.
bool NearWhite(const Rgb& c) {
    return c[0] > 200 && c[1] > 200 && c[2] > 200;
}

// The prefix keeps these files apart from those of other tests in the shared temporary directory.
std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "sdl_" + name;
}

std::string WriteScript(const std::string& name, const std::string& text) {
    const std::string path = TempPath(name);
    // The unnamed stream is flushed and closed when the statement ends, so a reader started
    // afterwards finds the whole text.
    std::ofstream(path) << text;
    return path;
}

/// A scene with one of everything the back end draws, at places easy to work out on a
/// 1000 x 500 screen: the camera shows 5 units up and down, so one unit is 50 pixels and the
/// world origin sits at pixel (500, 250); the UI scale is min(1000/1920, 500/1080) = 0.463.
void BuildPixelScene(Runtime& game) {
    // Sixteen opaque white pixels of four bytes each. White leaves a tint unchanged, so the
    // sprite's own colour can be expected on screen.
    SpriteImage white{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255)};
    game.Sprites().Add("white", white);

    SceneObject& red = game.CreateObject("Red");
    // World y points up and pixel y down: the centre is (500 + 2 * 50, 250 - 1 * 50) = (600, 200),
    // and 2 units of size reach 50 pixels to each side.
    red.sprite = SpriteDrawing{"", {1, 0, 0, 1}, {2, 2}};
    red.SetPosition({2, 1, 0});  // pixels 550..650 x 150..250

    SceneObject& over = game.CreateObject("Over");
    // The last number is the draw order, which must win over the order of creation.
    over.sprite = SpriteDrawing{"white", {0, 0, 1, 1}, {1, 1}, 5};
    over.SetPosition({-3, -2, 0});  // pixels 325..375, drawn over Under despite coming first
    SceneObject& under = game.CreateObject("Under");
    under.sprite = SpriteDrawing{"", {0, 1, 0, 1}, {2, 2}, 0};
    under.SetPosition({-3, -2, 0});  // pixels 300..400

    SceneObject& bar = game.CreateObject("Bar");
    bar.sprite = SpriteDrawing{"", {1, 1, 0, 1}, {4, 0.4f}};
    // The bar is 200 by 20 pixels. Turned this way it covers (742, 308), about 59 pixels from the
    // centre along its length; turned the other way it would cover (742, 392) instead.
    bar.SetPosition({4, -2, 0});  // centre (700, 350); turned 45 degrees counter-clockwise
    bar.SetRotation(45);

    SceneObject& trail = game.CreateObject("Trail");
    // A width of 0.4 units is 20 pixels, 10 to each side of the path, and the corner gives one
    // horizontal and one vertical stretch to probe.
    trail.line = Line{
        {{-8, 4, 0}, {-5, 4, 0}, {-5, 1, 0}}, 0.4f, {1, 0, 1, 1}};  // (100,50) (250,50) (250,200)

    SceneObject& corner = game.CreateObject("Corner");
    // Unlike the world, UI y runs down from the top, so {1, 0} is the top-right corner. The size
    // is 200 * 0.463 = 93 by 100 * 0.463 = 46 pixels.
    corner.ui = UiRect{{1, 0}, {1, 0}, {1, 0}, {}, {200, 100}};  // x 907..1000, y 0..46
    corner.image = Image{"", {0, 1, 0, 1}};

    SceneObject& title = game.CreateObject("Title");
    // Centred on (0.5 * 1000, 0.85 * 500) = (500, 425), with half sizes of about 185 and 46
    // pixels.
    title.ui =
        UiRect{{0.5f, 0.85f}, {0.5f, 0.85f}, {0.5f, 0.5f}, {}, {800, 200}};  // 315..685 x 379..471
    // The one white thing in the scene, as the white image is tinted blue; the test relies on this
    // when it counts white pixels.
    title.text = TextLabel{"Spin", 120, {1, 1, 1, 1}, true};

    SceneObject& progress = game.CreateObject("Progress");
    // Anchored at the bottom left, so the offset of -20 lifts the bar off the lower edge by about
    // 9 pixels.
    progress.ui = UiRect{{0, 1}, {0, 1}, {0, 1}, {20, -20}, {400, 40}};  // x 9..194, y 472..491
    // A quarter of the bar's 185 pixels is 46, counted from its left end at x 9.
    progress.slider = Slider{0.25f, 0, 1, {1, 0.5f, 0, 1}};              // filled up to x 55
}

std::unique_ptr<Runtime> PixelGame(const Options&, std::uint64_t seed,
                                   const std::function<void(Runtime&)>& prepare) {
    auto runtime = std::make_unique<Runtime>(PreferenceStore(), seed);
    // RunWindowed may hand over an empty function, which must not be called. Otherwise it runs
    // before the scene exists.
    if (prepare) prepare(*runtime);
    runtime->AddScene(0, "Pixels", BuildPixelScene);
    return runtime;
}

/// Plays `script` on the pixel scene in a window and reads back the screenshot it ends with.
::testing::AssertionResult PlayPixelGame(Options options, const std::string& name,
                                         const std::string& script, test::PngPicture& picture) {
    // `options` is a copy, so the script and screenshot paths set here do not reach the caller's
    // object.
    options.script = WriteScript(name + ".txt", script);
    options.screenshot = TempPath(name + ".png");
    // Removing an old picture makes a run that writes none fail at Load instead of passing on
    // stale pixels.
    std::remove(options.screenshot.c_str());
    std::istringstream empty;
    StreamScriptSource noInput(empty);
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunWindowed(options, noInput, out, err, PixelGame);
    // Anything on the error stream fails the run even when the exit code is 0, so an unexpected
    // warning shows up too.
    if (code != 0 || !err.str().empty())
        return ::testing::AssertionFailure() << "exit code " << code << ": " << err.str();
    if (!picture.Load(options.screenshot)) return ::testing::AssertionFailure() << "no screenshot";
    return ::testing::AssertionSuccess();
}

TEST(WindowRun, ScreenshotShowsSpritesLinesTextAndUiAnchoredAfterAResize) {
    Options options;
    // A different size and shape from the final screen: here a unit is 45 pixels and the UI scale
    // 0.417, so anything still placed for the first window misses the probes below.
    options.windowWidth = 800;
    options.windowHeight = 450;
    options.fast = true;
    test::PngPicture picture;
    ASSERT_TRUE(
        PlayPixelGame(options, "pixels", "wait 0.05\nscreen 1000 500\nwait 0.05\n", picture));
    ASSERT_EQ(picture.width, 1000) << "the script's screen size resized the window";
    ASSERT_EQ(picture.height, 500);

    // Points inside a shape are paired with points just outside it, so one drawn too large,
    // shifted or turned the wrong way is caught as well as one left out.
    const struct {
        int x, y;
        Rgb colour;
        const char* what;
    } expected[] = {
        {600, 200, {255, 0, 0}, "tinted sprite where it stands"},
        {560, 160, {255, 0, 0}, "near its corner"},
        {660, 200, kBackground, "beside it"},
        {350, 350, {0, 0, 255}, "higher draw order on top"},
        {310, 350, {0, 255, 0}, "lower order around it"},
        {742, 308, {255, 255, 0}, "bar turned counter-clockwise"},
        {742, 392, kBackground, "not clockwise"},
        {175, 50, {255, 0, 255}, "first segment of the line"},
        {250, 125, {255, 0, 255}, "second segment"},
        {175, 100, kBackground, "off the line"},
        {995, 5, {0, 255, 0}, "UI in the top-right corner"},
        {990, 40, {0, 255, 0}, "its lower edge, scaled"},
        {895, 5, kBackground, "left of it"},
        {995, 55, kBackground, "below it"},
        {30, 481, {255, 128, 0}, "filled part of the progress bar"},
        {150, 481, {20, 20, 27}, "empty part, darkened"},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(Near(picture.At(e.x, e.y), e.colour, e.what)) << e.x << ", " << e.y;

    int whiteInside = 0;
    int whiteOutside = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (!NearWhite(picture.At(x, y))) continue;
            // The label's rectangle as worked out in BuildPixelScene, with both ends included.
            const bool inLabel = x >= 315 && x <= 685 && y >= 379 && y <= 471;
            (inLabel ? whiteInside : whiteOutside)++;
        }
    // The box holds 371 * 93 = 34503 pixels; the letters must light more than 1000 of them, so a
    // missing or tiny text fails.
    EXPECT_GT(whiteInside, 1000) << "the label's letters";
    EXPECT_EQ(whiteOutside, 0) << "nothing white outside the label";
}

TEST(WindowRun, TheGameWritesAScreenshotOfItsWindow) {
    // This one starts the real executable, so it also covers the command line and the game's own
    // scenes.
    const std::string shot = TempPath("game.png");
    std::remove(shot.c_str());
    const std::string script = WriteScript("game.txt", "wait 0.2\ndump\n");
    const test::ProcessResult run =
        test::RunSpinbrawl({"--script", script, "--fast", "--window", "320x200", "--screenshot",
                            shot, "--prefs-dir", TempPath("prefs")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 0.2 seconds at 60 frames a second make 12 frames, and the dump prints the frame it was taken
    // at.
    EXPECT_NE(run.out.find("\"frame\":12"), std::string::npos) << run.out;
    test::PngPicture picture;
    ASSERT_TRUE(picture.Load(shot));
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 200);
}

TEST(WindowRun, TheLogSaysWhichRendererDrawsAndWhy) {
    const std::string script = WriteScript("renderer.txt", "wait 0.05\n");
    const std::string prefs = TempPath("prefs_renderer");
    const struct {
        const char* what;
        std::vector<std::string> extraArgs;
        // The value for SDL_RENDER_DRIVER. The first case sets it to another renderer than the
        // option does, which shows that the option wins.
        std::optional<std::string> variable;
        // Searched for anywhere in the output. Two of the lines stop at an open parenthesis or
        // colon, because the reason after it depends on the machine.
        const char* line;
    } cases[] = {
        {"by hand",
         {"--renderer", "software"},
         "opengl",
         "log: renderer: software (chosen by hand)"},
        {"by the variable",
         {},
         "software",
         "log: renderer: software (chosen by SDL_RENDER_DRIVER)"},
        {"a variable naming nothing falls back",
         {},
         "teletype",
         "log: renderer: software (SDL_RENDER_DRIVER asks for 'teletype', which this machine does "
         "not have; no accelerated renderer: "},
        // The dummy video driver has no OpenGL at all.
        {"automatic", {}, std::nullopt, "log: renderer: software (no accelerated renderer: "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--script", script, "--prefs-dir", prefs};
        args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
        const test::ProcessResult run =
            test::RunSpinbrawl(args, {{"SDL_RENDER_DRIVER", c.variable}});
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.err;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << c.what << "\n" << run.out;
    }
}

TEST(WindowRun, AScreenshotAfterFramesThatWereNotRedrawnShowsTheLastPicture) {
    // Paced, not --fast: a still scene is drawn once and then skipped frame after frame.
    Options options;
    // Already the size that the scene's coordinates assume, so the script needs no resize, which
    // would itself bring a new picture.
    options.windowWidth = 1000;
    options.windowHeight = 500;
    test::PngPicture picture;
    ASSERT_TRUE(PlayPixelGame(options, "still", "wait 0.25\n", picture));
    // One point on a sprite and one on the background: a blank or black picture fails at least one
    // of them.
    EXPECT_TRUE(Near(picture.At(600, 200), {255, 0, 0}, "the red sprite"));
    EXPECT_TRUE(Near(picture.At(660, 200), kBackground, "beside it"));
}

/// A scene that writes a rule's chatter line and a warning, then ends the run.
std::unique_ptr<Runtime> ChattyGame(const Options&, std::uint64_t seed,
                                    const std::function<void(Runtime&)>& prepare) {
    auto runtime = std::make_unique<Runtime>(PreferenceStore(), seed);
    if (prepare) prepare(*runtime);
    runtime->AddScene(0, "Chatty", [](Runtime& game) {
        game.DebugLog().Write("HulkMovingDown");
        // The same log takes both lines, but a warning has to reach the player even when the log
        // is off.
        game.DebugLog().Warn("preferences: cannot lock the file");
        // Ends the run from inside the scene, so no script is needed.
        game.App().Quit();
    });
    return runtime;
}

TEST(WindowRun, APlayersRunPrintsWarningsAloneUnlessTheLogIsAskedFor) {
    const struct {
        // Decides where the warning goes: to the error stream behind the program's name, or into
        // the log on standard output with the error stream left empty.
        bool log;
        const char* out;
        const char* err;
    } cases[] = {
        {false, "", "spinbrawl: preferences: cannot lock the file\n"},
        // The renderer's line comes first.
        {true, "\nlog: HulkMovingDown\nlog: preferences: cannot lock the file\n", ""},
    };
    for (const auto& c : cases) {
        Options options;
        options.windowWidth = 320;
        options.windowHeight = 200;
        options.log = c.log;
        std::istringstream empty;
        StreamScriptSource noInput(empty);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunWindowed(options, noInput, out, err, ChattyGame), 0) << err.str();
        // With the log on, the renderer's line depends on the machine, so just the end is
        // compared; the newline that opens the expected text makes sure its first log line starts
        // a line. Without the log the output must be exactly empty.
        if (c.log)
            EXPECT_TRUE(out.str().ends_with(c.out)) << out.str();
        else
            EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err) << "--log " << c.log;
    }
}

TEST(WindowRun, FailuresAUserCanHitGiveAMessageAndAnExitCode) {
    const std::string script = WriteScript("short.txt", "wait 0.05\n");
    // A font configuration that names a cache directory but no font directories, so fontconfig has
    // nothing to offer however many fonts are installed.
    const std::string noFonts =
        WriteScript("nofonts.conf", "<?xml version=\"1.0\"?><fontconfig><cachedir>" +
                                        TempPath("fontcache") + "</cachedir></fontconfig>\n");
    const std::string prefs = TempPath("prefs_failures");
    const struct {
        const char* what;
        std::vector<std::string> args;
        // Changes to the child's environment alone; this process keeps its own display and font
        // settings.
        std::map<std::string, std::optional<std::string>> env;
        // In these cases 1 means that the machine could not do what was asked (display, font, file
        // or renderer), and 2 that the request itself was wrong (options that clash, or a script
        // that is absent or malformed).
        int exitCode;
        // A part of the error output. Some stop before a detail that varies, such as a path or the
        // list of renderers.
        const char* message;
    } cases[] = {
        {"no display",
         {"--script", script, "--prefs-dir", prefs},
         {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", std::nullopt}},
         1,
         "spinbrawl: cannot open a window: "},
        {"no font",
         {"--script", script, "--prefs-dir", prefs},
         // A first start: no fonts remembered from an earlier one.
         {{"FONTCONFIG_FILE", noFonts}, {"XDG_CACHE_HOME", TempPath("no-font-cache")}},
         1,
         "spinbrawl: no font found"},
        {"unwritable screenshot",
         {"--script", script, "--fast", "--prefs-dir", prefs, "--screenshot",
          TempPath("no/such/dir/x.png")},
         {},
         1,
         "spinbrawl: cannot write screenshot "},
        {"screenshot without a window",
         {"--headless", "--script", script, "--screenshot", TempPath("headless.png")},
         {},
         2,
         "spinbrawl: --screenshot needs a window"},
        {"a renderer this machine does not have",
         {"--script", script, "--prefs-dir", prefs, "--renderer", "teletype"},
         {},
         1,
         "spinbrawl: no usable renderer: no renderer named 'teletype' (this machine has: "},
        {"a renderer without a window",
         {"--headless", "--script", script, "--renderer", "software"},
         {},
         2,
         "spinbrawl: --renderer needs a window"},
        {"missing script",
         {"--script", TempPath("absent.txt"), "--prefs-dir", prefs},
         {},
         2,
         "spinbrawl: cannot read script"},
        {"bad script",
         {"--script", WriteScript("bad.txt", "jump\n"), "--prefs-dir", prefs},
         {},
         2,
         "unknown command 'jump'"},
    };
    // The checks do not stop the loop, so one run reports each failing case, with its name and
    // error output.
    for (const auto& c : cases) {
        const test::ProcessResult run = test::RunSpinbrawl(c.args, c.env);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << "\n" << run.err;
        // A sanitizer build prints its findings to the error stream, and this catches one even
        // when exit code and message are as expected.
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << c.what << "\n" << run.err;
    }
}

}  // namespace
}  // namespace sb
