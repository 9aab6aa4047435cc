#include "app/game_app.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <system_error>

#include "app/script_runner.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "scenes/game_art.h"
#include "scenes/game_sounds.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"

#ifdef SPINBRAWL_HAS_WINDOW
#include "app/window_run.h"
#include "platform/sdl/svg_rasteriser.h"
#endif

namespace sb {

namespace {

// An exception nobody expected: the program says what it was instead of aborting.
constexpr int kInternalError = 70;

std::string SourceName(const Options& options) {
    return options.script == "-" ? "<stdin>" : options.script;
}

int RunOptions(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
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
        std::ifstream file;
        std::string error;
        if (!OpenScriptFile(options.script, file, error)) {
            err << "spinbrawl: " << error << '\n';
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

}  // namespace

std::unique_ptr<Runtime> MakeGame(const Options& options, std::uint64_t seed,
                                  const std::function<void(Runtime&)>& prepareLog) {
    auto runtime = std::make_unique<Runtime>(PreferenceStore(), seed);
    if (prepareLog) prepareLog(*runtime);
#ifdef SPINBRAWL_HAS_WINDOW
    // Vector pictures answer alpha hit tests in headless runs too; drawing them needs no window.
    runtime->Sprites().SetRasteriser(RasteriseSvg);
#endif
    std::string note;
    const std::filesystem::path dir = options.prefsDir.empty()
                                          ? PreferenceStore::DefaultDirectory(&note)
                                          : std::filesystem::path(options.prefsDir);
    if (!note.empty()) runtime->DebugLog().Warn(note);
    if (!dir.empty()) runtime->Prefs() = PreferenceStore(dir, &runtime->DebugLog());
    RegisterScenes(*runtime);
    // Read and made once for the whole run; a missing picture is a log line and a placeholder.
    RegisterGameArt(*runtime);
    RegisterGameSounds(*runtime);
    return runtime;
}

bool OpenScriptFile(const std::string& path, std::ifstream& file, std::string& error) {
    std::error_code failure;
    // A directory opens as a stream that simply has no lines, which would pass for an empty
    // script.
    if (std::filesystem::is_directory(path, failure)) {
        error = "cannot read script " + path + ": it is a directory";
        return false;
    }
    errno = 0;
    file.open(path, std::ios::binary);
    if (!file) {
        error = "cannot read script " + path +
                (errno != 0 ? ": " + std::generic_category().message(errno) : std::string());
        return false;
    }
    return true;
}

HeadlessGame::HeadlessGame(const Options& options, std::ostream& out, std::ostream& err)
    : backend_(std::make_unique<HeadlessBackend>()) {
    // A fresh process starts with fresh class-wide state; a second game in the same one must too.
    ResetClassState();
    runtime_ = MakeGame(options, options.seed.value_or(1), [&](Runtime& game) {
        runner_ = std::make_unique<ScriptRunner>(game, out, err, SourceName(options));
        backend_->Attach(game);
    });
}

HeadlessGame::~HeadlessGame() = default;

int RunHeadless(const Options& options, std::istream& script, std::ostream& out,
                std::ostream& err) {
    HeadlessGame game(options, out, err);
    return game.Runner().Run(script);
}

int RunProgram(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err, bool endsProcess) {
    ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    parsed.options.endsProcess = endsProcess;
    if (!parsed.error.empty()) {
        err << "spinbrawl: " << parsed.error << '\n' << Usage();
        return 2;
    }
    try {
        return RunOptions(parsed.options, in, out, err);
    } catch (const std::exception& failure) {
        out.flush();
        err << "spinbrawl: internal error: " << failure.what() << '\n';
        return kInternalError;
    }
}

}  // namespace sb
