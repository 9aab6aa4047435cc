#include "app/game_app.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>

#include "app/script_runner.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "scenes/game_art.h"
#include "scenes/game_sounds.h"
#include "scenes/scene_list.h"

#ifdef SPINBRAWL_HAS_WINDOW
#include "app/window_run.h"
#include "platform/sdl/svg_rasteriser.h"
#endif

namespace sb {

std::unique_ptr<Runtime> MakeGame(const Options& options, std::uint64_t seed,
                                  const std::function<void(Runtime&)>& prepareLog) {
    auto runtime = std::make_unique<Runtime>(PreferenceStore(), seed);
    if (prepareLog) prepareLog(*runtime);
#ifdef SPINBRAWL_HAS_WINDOW
    // Vector pictures answer alpha hit tests in headless runs too; drawing them needs no window.
    runtime->Sprites().SetRasteriser(RasteriseSvg);
#endif
    const std::filesystem::path dir = options.prefsDir.empty()
                                          ? PreferenceStore::DefaultDirectory()
                                          : std::filesystem::path(options.prefsDir);
    if (!dir.empty()) runtime->Prefs() = PreferenceStore(dir, &runtime->DebugLog());
    RegisterScenes(*runtime);
    // Read and made once for the whole run; a missing picture is a log line and a placeholder.
    RegisterGameArt(*runtime);
    RegisterGameSounds(*runtime);
    return runtime;
}

int RunHeadless(const Options& options, std::istream& script, std::ostream& out,
                std::ostream& err) {
    HeadlessBackend backend;
    std::unique_ptr<ScriptRunner> runner;
    const std::string source = options.script == "-" ? "<stdin>" : options.script;
    auto runtime = MakeGame(options, options.seed.value_or(1), [&](Runtime& game) {
        runner = std::make_unique<ScriptRunner>(game, out, err, source);
        backend.Attach(game);
    });
    return runner->Run(script);
}

int RunProgram(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err) {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        err << "spinbrawl: " << parsed.error << '\n' << Usage();
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        out << Usage();
        return 0;
    }
    if (options.version) {
        out << "spinbrawl " << SPINBRAWL_VERSION << '\n';
        return 0;
    }
    if (options.headless) {
        if (options.script == "-") return RunHeadless(options, in, out, err);
        std::ifstream file(options.script);
        if (!file) {
            err << "spinbrawl: cannot read script " << options.script << '\n';
            return 2;
        }
        return RunHeadless(options, file, out, err);
    }
#ifdef SPINBRAWL_HAS_WINDOW
    return RunWindowed(options, in, out, err);
#else
    err << "spinbrawl: this build has no window back end; use --headless --script FILE\n";
    return 1;
#endif
}

}  // namespace sb
