#include <SDL.h>
#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "app/game_app.h"
#include "app/window_run.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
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

/// How long the page's frame callbacks took, for the benchmark: the last few thousand, and the
/// longest one in which a scene switched.
class FrameTimes {
  public:
    void Add(double milliseconds, bool sceneSwitched) {
        times_[next_++ % times_.size()] = milliseconds;
        if (sceneSwitched) slowestSwitch_ = std::max(slowestSwitch_, milliseconds);
    }
    /// {"frames":N,"p50":ms,"p99":ms,"max":ms,"switch":ms,"heap":bytes}, then starts afresh.
    std::string Take() {
        const std::size_t count = std::min(next_, times_.size());
        std::array<double, kKept> sorted{};
        std::copy_n(times_.begin(), count, sorted.begin());
        std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count));
        const auto at = [&](double share) {
            return count == 0 ? 0.0 : sorted[static_cast<std::size_t>(share * (count - 1))];
        };
        char text[200];
        std::snprintf(text, sizeof text,
                      R"({"frames":%zu,"p50":%.3f,"p99":%.3f,"max":%.3f,"switch":%.3f,"heap":%zu})",
                      count, at(0.5), at(0.99), at(1.0), slowestSwitch_,
                      emscripten_get_heap_size());
        next_ = 0;
        slowestSwitch_ = 0;
        return text;
    }

  private:
    static constexpr std::size_t kKept = 8192;
    std::array<double, kKept> times_{};
    std::size_t next_ = 0;
    double slowestSwitch_ = 0;
};

/// Everything the page keeps while it is open: main returns at once, the browser calls Frame.
struct BrowserGame {
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Runtime> runtime;
    double last = 0;
    bool first = true;
    bool drawn = false;
    int sceneShown = -1;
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

void Frame() {
    BrowserGame& browser = *game;
    Runtime& runtime = *browser.runtime;
    SdlBackend& backend = *browser.backend;
    const double start = Milliseconds();
    backend.PumpEvents(runtime, true);
    backend.SyncScreen(runtime);
    const double step =
        browser.first ? 1.0 / 60 : std::clamp((start - browser.last) / 1000, 0.0, kMaxFrameSeconds);
    browser.last = start;
    browser.first = false;
    runtime.Frame(static_cast<float>(step));
    // A page cannot close its tab: the back key on the menu (Escape in a desktop browser) does
    // nothing here, and the browser's own back leaves the page from the menu (see ReportScene).
    if (runtime.App().QuitRequested()) runtime.App().CancelQuit();
    const bool switched = ReportScene(browser);
    if (backend.DrawIfChanged(runtime)) {
        backend.Present();
        if (!browser.drawn) {
            browser.drawn = true;
            PageDrawn();
        } else {
            // The sounds are made once the menu is on screen, before anyone can press a button.
            runtime.Clips().Settle();
        }
    }
    browser.times.Add(Milliseconds() - start, switched);
}

BackendConfig MakeConfig(const Options& options) {
    BackendConfig config;
    config.window.width = options.windowWidth;
    config.window.height = options.windowHeight;
    // The browser paces the frames (requestAnimationFrame); SDL's own vsync switch would only
    // try to reconfigure that.
    config.window.vsync = false;
    config.input.playerButtons.assign(kHeroButtons.begin(), kHeroButtons.end());
    // Nothing is kept between visits but the preferences.
    config.rasterCache.clear();
    config.fontMemo.clear();
    return config;
}

}  // namespace

int RunWindowed(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    return RunWindowed(options, in, out, err, MakeGame);
}

int RunWindowed(const Options& options, std::istream&, std::ostream& out, std::ostream& err,
                const GameFactory& makeGame) {
    if (game) {
        err << "spinbrawl: the page already runs the game\n";
        return 1;
    }
    auto browser = std::make_unique<BrowserGame>();
    // The game is made before the window, while the page warms WebGL up (web/index.html).
    const std::uint64_t seed =
        options.seed.value_or(static_cast<std::uint64_t>(emscripten_get_now() * 1000));
    // The log goes to the page's console; `out` outlives the page's game (it is std::cout).
    browser->runtime = makeGame(options, seed, [&out](Runtime& runtime) {
        runtime.DebugLog().AddSink(
            [&out](const std::string& line) { out << "log: " << line << std::endl; });
        // The quiz opens in a tab of its own that gets no handle on this page.
        runtime.App().SetUrlLauncher([](const std::string& url) {
            PageOpenTab(url.c_str());
            return true;
        });
    });
    std::string error;
    browser->backend = SdlBackend::Open(MakeConfig(options), error);
    if (!browser->backend) {
        err << "spinbrawl: " << error << '\n';
        PageFailed(error.c_str());
        return 1;
    }
    browser->backend->Attach(*browser->runtime);
    browser->runtime->LoadSceneNow(BuildIndex(SceneIndex::MainMenu));
    game = browser.release();
    // Paced by the display; main returns at once and the page keeps the game.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

}  // namespace sb

extern "C" {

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

/// The frame callbacks since the last call (see FrameTimes::Take), for the benchmark.
EMSCRIPTEN_KEEPALIVE const char* spinbrawl_frame_times() {
    if (!sb::game) return "";
    sb::game->answer = sb::game->times.Take();
    return sb::game->answer.c_str();
}

}  // extern "C"
