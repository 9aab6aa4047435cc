#include "app/window_run.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ostream>

#include "app/fast_draw_gate.h"
#include "app/frame_pacer.h"
#include "app/game_app.h"
#include "app/screenshot.h"
#include "app/script_runner.h"
#include "app/script_source.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "settings/hero_roster.h"

namespace sb {

namespace {

// A stall (a dragged window, a breakpoint) resumes as one tenth of a second, not as a burst of
// physics steps catching up.
constexpr double kMaxFrameSeconds = 0.1;
constexpr double kScriptFrameSeconds = 1.0 / 60;

double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

BackendConfig MakeConfig(const Options& options) {
    BackendConfig config;
    config.window.width = options.windowWidth;
    config.window.height = options.windowHeight;
    config.window.fullscreen = options.fullscreen;
    config.window.vsync = !options.fast;
    config.window.renderer = options.renderer;
    config.input.playerButtons.assign(kHeroButtons.begin(), kHeroButtons.end());
    config.leaveSoundDeviceToExit = options.endsProcess;
    return config;
}

/// Normal play: the frame step follows the clock, capped after a stall. The pacer sleeps where
/// presenting does not wait for the display, and a frame that looks like the last one is
/// neither drawn nor presented.
void PlayLoop(SdlBackend& backend, Runtime& runtime) {
    SdlWindow& window = backend.Window();
    FramePacer pacer(window.RefreshRate());
    double last = pacer.Now();
    bool first = true;
    while (!runtime.App().QuitRequested()) {
        backend.PumpEvents(runtime, true);
        if (runtime.App().QuitRequested()) break;
        backend.SyncScreen(runtime);
        const double now = pacer.Now();
        const double step = first ? pacer.Period() : std::clamp(now - last, 0.0, kMaxFrameSeconds);
        last = now;
        first = false;
        runtime.Frame(static_cast<float>(step));
        // Nobody sees a minimised window; it is drawn again when it comes back.
        if (!window.Hidden() && backend.DrawIfChanged(runtime)) backend.Present();
        pacer.EndFrame();
    }
}

}  // namespace

int RunWindowed(const Options& options, ScriptSource& in, std::ostream& out, std::ostream& err) {
    return RunWindowed(options, in, out, err, MakeGame);
}

int RunWindowed(const Options& options, ScriptSource& in, std::ostream& out, std::ostream& err,
                const GameFactory& makeGame) {
    std::unique_ptr<ScriptSource> file;
    ScriptSource* script = nullptr;
    std::string error;
    if (!options.script.empty()) {
        script = OpenScript(options, in, file, error);
        if (!script) {
            err << "spinbrawl: " << error << '\n';
            return ScriptRunner::kBadScript;
        }
        // SDL would turn them into a request to quit, and the run would end as if the script
        // had: without its handlers they end the process, as in a headless run.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }

    std::unique_ptr<SdlBackend> backend = SdlBackend::Open(MakeConfig(options), error);
    if (!backend) {
        err << "spinbrawl: " << error << '\n';
        return 1;
    }

    std::unique_ptr<ScriptRunner> runner;
    const auto seed = options.seed.value_or(
        script ? 1
               : static_cast<std::uint64_t>(
                     std::chrono::steady_clock::now().time_since_epoch().count()));
    std::unique_ptr<Runtime> runtime = makeGame(options, seed, [&](Runtime& game) {
        if (script) {
            runner = std::make_unique<ScriptRunner>(
                game, out, err, options.script == "-" ? "<stdin>" : options.script);
            runner->SetScreenLimit(kMaxWindowLongSide, kMaxWindowShortSide);
            // A script is a test or a demo: an address it opens is logged, never launched.
            Log& log = game.DebugLog();
            game.App().SetUrlLauncher([&log](const std::string& url) {
                log.Write("open url: " + url);
                return true;
            });
        } else if (options.log) {
            game.DebugLog().AddSink(
                [&out](const std::string& line) { out << "log: " << line << '\n'; });
        } else {
            // The rules write lines every physics step; a player's terminal hears only what
            // needs their attention.
            game.DebugLog().AddWarningSink(
                [&err](const std::string& line) { err << "spinbrawl: " << line << '\n'; });
        }
    });
    backend->Attach(*runtime);

    int code = 0;
    bool closed = false;
    if (runner) {
        FramePacer scriptPacer(1 / kScriptFrameSeconds);
        FastDrawGate fastDraw(Seconds(), kScriptFrameSeconds);
        runner->SetFrameHook([&] {
            // The script alone plays; keys and fingers would make a run differ from the next.
            const bool quitting = runtime->App().QuitRequested();
            backend->PumpEvents(*runtime, false);
            closed = closed || (!quitting && runtime->App().QuitRequested());
            backend->SyncScreen(*runtime);
            if (options.fast) {
                // Drawing every frame would cost most of the time; the screen only needs to move.
                const double start = Seconds();
                if (!fastDraw.Due(start)) return;
                backend->Draw(*runtime);
                backend->Present();
                fastDraw.Drawn(start, Seconds());
                return;
            }
            if (backend->DrawIfChanged(*runtime)) backend->Present();
            scriptPacer.EndFrame();
        });
        code = runner->Run(*script);
        if (code == 0 && closed) {
            err << "spinbrawl: the window was closed before the script ended\n";
            code = 1;
        }
    } else {
        runtime->LoadSceneNow(0);
        PlayLoop(*backend, *runtime);
    }

    if (!options.screenshot.empty() && code == 0) {
        // Nothing changed since the last frame was drawn, so drawing it again gives that frame.
        backend->Draw(*runtime);
        error = WriteScreenshot(backend->Window().Renderer(), options.screenshot);
        if (!error.empty()) {
            err << "spinbrawl: " << error << '\n';
            code = 1;
        }
    }
    backend->Detach(*runtime);
    runtime.reset();
    out.flush();
    return code;
}

}  // namespace sb
