/*
 * Runs the whole program from parsed arguments to exit code, and builds the game that both kinds
 * of run play. The options decide between printing a text, a headless script run and a windowed
 * run. A headless run joins a backend, a script runner and a runtime, then hands the script to the
 * runner. Set-up order matters: the log's listeners have to be in place before preferences, scenes
 * and art are loaded, or the complaints of those steps would be lost.
 */
#include "app/game_app.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>

#include "app/script_runner.h"
#include "app/script_source.h"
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

// Help and version come first and return before any game is built, so they win over a run asked
// for in the same command.
int RunOptions(const Options& options, ScriptSource& in, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << Usage();
        return 0;
    }
    if (options.version) {
        out << "spinbrawl " << SPINBRAWL_VERSION << '\n';
        return 0;
    }
    if (options.headless) {
        // Owns the opened file, if there is one, while `script` merely points to it or to `in`. It
        // has to stay alive until the run returns.
        std::unique_ptr<ScriptSource> file;
        std::string error;
        ScriptSource* script = OpenScript(options, in, file, error);
        if (!script) {
            err << "spinbrawl: " << error << '\n';
            return ScriptRunner::kBadScript;
        }
        return RunHeadless(options, *script, out, err);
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
    // Starts with an empty preference store because the real one reports to the runtime's log,
    // which doesn't exist until the runtime does. The real store replaces it below, or the empty
    // one stays when no directory is known.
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
    if (!options.headless) RegisterGameSounds(*runtime);
    return runtime;
}

// The caller doesn't own the returned pointer: it refers to `in` or to what `file` now holds. A
// failed open leaves `file` null, and that null is the failure result.
ScriptSource* OpenScript(const Options& options, ScriptSource& in,
                         std::unique_ptr<ScriptSource>& file, std::string& error) {
    if (options.script == "-") return &in;
    file = FileScriptSource::Open(options.script, error);
    return file.get();
}

HeadlessGame::HeadlessGame(const Options& options, std::ostream& out, std::ostream& err)
    : backend_(std::make_unique<HeadlessBackend>()) {
    // A fresh process starts with fresh class-wide state; a second game in the same one must too.
    ResetClassState();
    // The callback gets the game as a parameter because `runtime_` isn't set until MakeGame
    // returns. A script run without a seed uses 1, so it repeats.
    runtime_ = MakeGame(options, options.seed.value_or(1), [&](Runtime& game) {
        runner_ = std::make_unique<ScriptRunner>(game, out, err, SourceName(options));
        backend_->Attach(game);
    });
}

// Defined here because destroying the unique_ptr members needs their complete types, which the
// header only declares.
HeadlessGame::~HeadlessGame() = default;

int RunHeadless(const Options& options, ScriptSource& script, std::ostream& out,
                std::ostream& err) {
    HeadlessGame game(options, out, err);
    return game.Runner().Run(script);
}

int RunHeadless(const Options& options, std::istream& script, std::ostream& out,
                std::ostream& err) {
    StreamScriptSource source(script);
    return RunHeadless(options, source, out, err);
}

int RunProgram(int argc, const char* const* argv, ScriptSource& in, std::ostream& out,
               std::ostream& err, bool endsProcess) {
    ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    // Set after parsing, since no argument controls it.
    parsed.options.endsProcess = endsProcess;
    if (!parsed.error.empty()) {
        err << "spinbrawl: " << parsed.error << '\n' << Usage();
        return 2;
    }
    try {
        return RunOptions(parsed.options, in, out, err);
    } catch (const std::exception& failure) {
        // Pushes out what the game printed before the failure, so that it comes ahead of the
        // message.
        out.flush();
        err << "spinbrawl: internal error: " << failure.what() << '\n';
        return kInternalError;
    }
}

}  // namespace sb
