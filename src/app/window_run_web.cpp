#include <SDL.h>
#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "app/script_source.h"
#include "app/window_run.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "scenes/ui_builders.h"
#include "settings/hero_roster.h"
#include "settings/scene_catalogue.h"

// What the game tells the page (web/index.html); each does nothing where the page has no use
// for it.
// clang-format off
EM_JS(void, PageSceneShown, (int index), {
    if (Module.spinbrawlScene) Module.spinbrawlScene(index);
});
EM_JS(void, PageDrawn, (), {
    if (Module.spinbrawlDrawn) Module.spinbrawlDrawn();
});
// A new scene's first frame is on screen.
EM_JS(void, PageSceneDrawn, (int index), {
    if (Module.spinbrawlSceneDrawn) Module.spinbrawlSceneDrawn(index);
});
EM_JS(void, PageScriptDone, (int code), {
    if (Module.spinbrawlScriptDone) Module.spinbrawlScriptDone(code);
});
// Copies /prefs (IndexedDB's, see web/pre.js) back to the browser's storage.
EM_JS(void, PageSavePrefs, (), {
    if (Module.spinbrawlSavePrefs) Module.spinbrawlSavePrefs();
});
EM_JS(void, PageFailed, (const char* message), {
    if (Module.spinbrawlFailed) Module.spinbrawlFailed(UTF8ToString(message));
});
// A tab of its own that gets no handle on the game's page.
EM_JS(void, PageOpenTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

// The game in a web page. The browser calls one frame per display refresh (never a loop of our
// own, which would freeze the page); the page (web/index.html) sizes the canvas, turns the
// browser's back into the back key, unlocks sound at the first touch and keeps preferences in
// IndexedDB (web/pre.js). The functions at the end are what the page and its tests call.

namespace sb {

namespace {

// A tab in the background gets no frames; coming back resumes as one tenth of a second, not
// as a burst of physics steps catching up.
constexpr double kMaxFrameSeconds = 0.1;
// A fast script plays frames for this long in each frame of the page (as `--fast` does, the
// screen only needs to move), leaving the page time to draw.
constexpr double kFastScriptMilliseconds = 12;
// How long a frame of the page makes pictures while the game waits for them (a 60 Hz frame
// less the browser's own share).
constexpr double kLoadingMilliseconds = 12;

/// How long the page's frame callbacks took, for the benchmark: the last few thousand, and for
/// scene switches the longest callback and the longest wait from the frame that switched to
/// the new scene's first frame on screen.
class FrameTimes {
  public:
    void Add(double milliseconds) { times_[next_++ % times_.size()] = milliseconds; }
    void Switched(double slowest, double wait) {
        slowestSwitch_ = std::max(slowestSwitch_, slowest);
        switchWait_ = std::max(switchWait_, wait);
    }
    /// {"frames":N,"p50":ms,"p99":ms,"max":ms,"switch":ms,"switchWait":ms,"heap":bytes}, then
    /// starts afresh.
    std::string Take() {
        const std::size_t count = std::min(next_, times_.size());
        std::array<double, kKept> sorted{};
        std::copy_n(times_.begin(), count, sorted.begin());
        std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count));
        const auto at = [&](double share) {
            return count == 0 ? 0.0 : sorted[static_cast<std::size_t>(share * (count - 1))];
        };
        char text[240];
        std::snprintf(
            text, sizeof text,
            R"({"frames":%zu,"p50":%.3f,"p99":%.3f,"max":%.3f,"switch":%.3f,"switchWait":%.3f,"heap":%zu})",
            count, at(0.5), at(0.99), at(1.0), slowestSwitch_, switchWait_,
            emscripten_get_heap_size());
        next_ = 0;
        slowestSwitch_ = 0;
        switchWait_ = 0;
        return text;
    }

  private:
    static constexpr std::size_t kKept = 8192;
    std::array<double, kKept> times_{};
    std::size_t next_ = 0;
    double slowestSwitch_ = 0;
    double switchWait_ = 0;
};

/// A script the page plays: the one its address names, then what SpinBrawl.play hands it.
struct PageScript {
    /// What SpinBrawl.play handed over; the source reads it.
    std::istringstream text;
    std::unique_ptr<ScriptSource> source;
    bool fast = false;
};

/// Everything the page keeps while it is open: main returns at once, the browser calls Frame.
struct BrowserGame {
    std::unique_ptr<SdlBackend> backend;
    /// Plays scripts and prints the log (as "log: ..." lines, as a scripted run does).
    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<PageScript> script;
    double last = 0;
    bool first = true;
    bool drawn = false;
    int sceneShown = -1;
    /// While a new scene's first frame is not on screen: when it switched, and the longest frame
    /// callback since.
    double switchStart = -1;
    double switchSlowest = 0;
    FrameTimes times;
    std::string answer;
};

BrowserGame* game = nullptr;

double Milliseconds() {
    return emscripten_get_now();
}

/// Tells the page which scene is open: it keeps a history entry for the back gesture while an
/// arena is, so that back returns to the menu there and leaves the page from the menu.
bool ReportScene(BrowserGame& browser) {
    const int index = browser.runtime->ActiveSceneIndex();
    if (index == browser.sceneShown) return false;
    browser.sceneShown = index;
    PageSceneShown(index);
    return true;
}

/// Plays the page's script for this frame: one frame of game time, or as many as fit in a
/// frame of the page when fast. False once it has run out (or advanced nothing this time):
/// the page then plays on as the players do.
bool PlayScript(BrowserGame& browser, double start) {
    PageScript& script = *browser.script;
    bool advanced = false;
    do {
        if (!browser.runner->Step(*script.source)) {
            browser.script.reset();
            // Whatever fingers and keys did meanwhile never reached the game: none is held.
            browser.backend->Input().ReleaseAll(*browser.runtime);
            PageScriptDone(browser.runner->ExitCode());
            break;
        }
        advanced = true;
    } while (script.fast && Milliseconds() - start < kFastScriptMilliseconds);
    return advanced;
}

void Frame() {
    BrowserGame& browser = *game;
    Runtime& runtime = *browser.runtime;
    SdlBackend& backend = *browser.backend;
    const double start = Milliseconds();
    // While a script plays, as in a scripted run, the script alone moves the game.
    backend.PumpEvents(runtime, !browser.script);
    backend.SyncScreen(runtime);
    // A script's game time runs on whatever is drawn (it makes the pictures meanwhile); in play
    // a new scene's first pictures are on their way: the last frame stays on screen (the
    // loading screen) and the game waits, so nothing is played unseen.
    bool loading = backend.Loading(runtime);
    // A frame of the page that waits for pictures shows nothing new: most of it goes to them.
    while (loading && Milliseconds() - start < kLoadingMilliseconds)
        loading = backend.Loading(runtime);
    bool played = true;
    if (browser.script && PlayScript(browser, start)) {
        browser.first = false;
    } else if (loading) {
        browser.first = true;
        played = false;
    } else {
        const double step = browser.first
                                ? 1.0 / 60
                                : std::clamp((start - browser.last) / 1000, 0.0, kMaxFrameSeconds);
        runtime.Frame(static_cast<float>(step));
        browser.first = false;
    }
    browser.last = start;
    // A page cannot close its tab: the back key on the menu (Escape in a desktop browser) does
    // nothing here, and the browser's own back leaves the page from the menu (see ReportScene).
    if (runtime.App().QuitRequested()) runtime.App().CancelQuit();
    if (ReportScene(browser)) {
        browser.switchStart = start;
        browser.switchSlowest = 0;
    }
    // Only what the game has played is shown, as natively: a scene drawn before its first
    // frame ran shows it as built, not as it starts (the sound-on picture on a muted game).
    const bool presented = played && backend.DrawIfChanged(runtime);
    if (presented) {
        backend.Present();
        if (!browser.drawn) {
            browser.drawn = true;
            PageDrawn();
        } else {
            // The sounds are made once the menu is on screen, before anyone can press a button.
            runtime.Clips().Settle();
        }
    }
    const double end = Milliseconds();
    browser.times.Add(end - start);
    if (browser.switchStart >= 0) {
        browser.switchSlowest = std::max(browser.switchSlowest, end - start);
        if (presented) {
            browser.times.Switched(browser.switchSlowest, end - browser.switchStart);
            browser.switchStart = -1;
            PageSceneDrawn(browser.sceneShown);
        }
    }
}

/// The canvas's size in pixels, as SDL will make its drawable: the page sizes it in CSS pixels.
Screen CanvasPixels() {
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    const double ratio = emscripten_get_device_pixel_ratio();
    return {std::max(1, static_cast<int>(width * ratio)),
            std::max(1, static_cast<int>(height * ratio))};
}

/// The key names the menu shows on the seats.
std::vector<std::string> KeyNames(const Runtime& runtime) {
    std::vector<std::string> names;
    for (const Hero hero : kHeroes) names.push_back(PlayerKeyName(runtime, hero));
    return names;
}

BackendConfig MakeConfig(const Options& options) {
    BackendConfig config;
    config.window.width = options.windowWidth;
    config.window.height = options.windowHeight;
    // The browser paces the frames (requestAnimationFrame); SDL's own vsync switch would only
    // try to reconfigure that.
    config.window.vsync = false;
    config.input.playerButtons.assign(kHeroButtons.begin(), kHeroButtons.end());
    // A page has one thread.
    config.rasterThread = false;
    return config;
}

}  // namespace

int RunWindowed(const Options& options, ScriptSource& in, std::ostream& out, std::ostream& err) {
    return RunWindowed(options, in, out, err, MakeGame);
}

int RunWindowed(const Options& given, ScriptSource&, std::ostream& out, std::ostream& err,
                const GameFactory& makeGame) {
    Options options = given;
    // The folder the page keeps in IndexedDB (web/pre.js).
    if (options.prefsDir.empty()) options.prefsDir = "/prefs";
    if (game) {
        err << "spinbrawl: the page already runs the game\n";
        return 1;
    }
    auto browser = std::make_unique<BrowserGame>();
    // The game is made before the window, while the page warms WebGL up (web/index.html).
    const std::uint64_t seed =
        options.seed.value_or(static_cast<std::uint64_t>(emscripten_get_now() * 1000));
    // The log goes to the page's console; `out` and `err` outlive the page's game (they are
    // std::cout and std::cerr).
    BrowserGame& made = *browser;
    browser->runtime = makeGame(options, seed, [&](Runtime& runtime) {
        made.runner = std::make_unique<ScriptRunner>(
            runtime, out, err, options.script.empty() ? "page" : options.script);
        // The quiz opens in a tab of its own that gets no handle on this page.
        runtime.App().SetUrlLauncher([](const std::string& url) {
            PageOpenTab(url.c_str());
            return true;
        });
    });
    // Saved in the browser after every change; once now for what opening the store may have
    // changed (a bad file set aside).
    browser->runtime->Prefs().SetWrittenHook(PageSavePrefs);
    PageSavePrefs();
    std::string error;
    // A player's game builds its menu before the window, at the canvas's size in pixels, so the
    // pictures it shows first are drawn while the browser starts WebGL, which takes a while
    // where WebGL runs on the processor. A script's game is built once the window is open, as
    // natively.
    Runtime& runtime = *browser->runtime;
    const bool early = options.script.empty();
    std::vector<std::string> namesShown;
    if (early) {
        runtime.ScreenSize() = CanvasPixels();
        runtime.LoadSceneNow(BuildIndex(SceneIndex::MainMenu));
        namesShown = KeyNames(runtime);
    }
    browser->backend = SdlBackend::Open(MakeConfig(options), error, early ? &runtime : nullptr);
    if (!browser->backend) {
        err << "spinbrawl: " << error << '\n';
        PageFailed(error.c_str());
        return 1;
    }
    browser->backend->Attach(*browser->runtime);
    // Again where the keyboard's own key names differ from the ones the menu shows.
    if (!early || KeyNames(runtime) != namesShown)
        runtime.LoadSceneNow(BuildIndex(SceneIndex::MainMenu));
    if (!options.script.empty()) {
        // The script the page's address names, written where the page put it.
        std::string failure;
        auto source = FileScriptSource::Open(options.script, failure);
        if (!source) {
            err << "spinbrawl: " << failure << '\n';
            PageScriptDone(ScriptRunner::kBadScript);
        } else {
            browser->script = std::make_unique<PageScript>();
            browser->script->source = std::move(source);
            browser->script->fast = options.fast;
        }
    }
    game = browser.release();
    // Paced by the display; main returns at once and the page keeps the game.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

}  // namespace sb

extern "C" {

/// Plays script commands from the next frame on (see SpinBrawl.play in web/index.html);
/// `fast`: as many frames per frame of the page as fit. False, playing nothing, while another
/// script plays.
EMSCRIPTEN_KEEPALIVE int spinbrawl_play(const char* text, int fast) {
    using namespace sb;
    if (!game || game->script) return 0;
    // What fingers and keys did before the script reach the game; what they do meanwhile
    // does not, so nothing is left held down.
    game->backend->PumpEvents(*game->runtime, true);
    game->backend->Input().ReleaseAll(*game->runtime);
    game->script = std::make_unique<PageScript>();
    game->script->text.str(text);
    game->script->source = std::make_unique<StreamScriptSource>(game->script->text);
    game->script->fast = fast != 0;
    return 1;
}

/// The browser's back (the back gesture) while an arena is open: the back key.
EMSCRIPTEN_KEEPALIVE void spinbrawl_back() {
    if (sb::game) sb::game->runtime->Controls().PressBack();
}

/// Where the active button or player button on the object named `name` is, as JSON
/// {"x","y","width","height"} in CSS pixels from the canvas's top left; empty when there is
/// none. For tests, which touch what players would.
EMSCRIPTEN_KEEPALIVE const char* spinbrawl_where(const char* name) {
    using namespace sb;
    if (!game) return "";
    Runtime& runtime = *game->runtime;
    game->answer.clear();
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const Screen screen = runtime.ScreenSize();
    if (cssWidth <= 0 || screen.width <= 0) return "";
    const double scale = cssWidth / screen.width;
    for (const SceneObject* object : runtime.ObjectsInHierarchyOrder()) {
        if (object->name != name || object->IsDestroyed() || !object->ActiveInHierarchy() ||
            (!object->button && !object->touchButton))
            continue;
        const Rect rect = runtime.Ui().ScreenRect(*object);
        if (rect.Width() <= 0 || rect.Height() <= 0) continue;
        char text[160];
        std::snprintf(text, sizeof text, R"({"x":%.2f,"y":%.2f,"width":%.2f,"height":%.2f})",
                      rect.min.x * scale, rect.min.y * scale, rect.Width() * scale,
                      rect.Height() * scale);
        game->answer = text;
        break;
    }
    return game->answer.c_str();
}

/// What a script's `dump` prints, read without playing a script: a script takes the game from
/// the players' fingers and keys and lets go of what they hold, so tests that watch a held
/// button read the game through this instead.
EMSCRIPTEN_KEEPALIVE const char* spinbrawl_state() {
    if (!sb::game) return "";
    sb::game->answer = sb::game->runner->Dump();
    return sb::game->answer.c_str();
}

/// The frame callbacks since the last call (see FrameTimes::Take), for the benchmark.
EMSCRIPTEN_KEEPALIVE const char* spinbrawl_frame_times() {
    if (!sb::game) return "";
    sb::game->answer = sb::game->times.Take();
    return sb::game->answer.c_str();
}

}  // extern "C"
