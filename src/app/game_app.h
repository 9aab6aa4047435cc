#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/command_line.h"

namespace sb {

class HeadlessBackend;
class Runtime;
class ScriptRunner;
class ScriptSource;

/// A runtime with the game's scenes registered, seeded and with its preference store opened;
/// its sounds are made unless `options.headless` (nothing would play them). The store's
/// complaints about a bad file go to the runtime's log, so call this after the log's sinks are
/// in place (`prepareLog` runs first).
std::unique_ptr<Runtime> MakeGame(const Options& options, std::uint64_t seed,
                                  const std::function<void(Runtime&)>& prepareLog = {});

/// The script `options.script` names: standard input (`in`) for "-", else the file, opened
/// into `file`. Nullptr, with the reason in `error`, when the file cannot be read.
ScriptSource* OpenScript(const Options& options, ScriptSource& in,
                         std::unique_ptr<ScriptSource>& file, std::string& error);

/// A game played by a script without window or sound, set up exactly as `--headless --script`
/// plays it: class-wide game state reset, the preference store of `options`, log lines and
/// dumps on `out`. Lets a driver feed the script a piece at a time.
class HeadlessGame {
  public:
    HeadlessGame(const Options& options, std::ostream& out, std::ostream& err);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Runtime& Game() { return *runtime_; }
    ScriptRunner& Runner() { return *runner_; }

  private:
    // Destroyed from the bottom up: the runtime may still log while it goes, and the runner's
    // log sink must outlive it.
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<ScriptRunner> runner_;
    std::unique_ptr<Runtime> runtime_;
};

/// `spinbrawl --headless --script ...`: plays the script, writing dumps and log lines to `out`.
/// Returns the process exit code (see ScriptRunner::Run).
int RunHeadless(const Options& options, ScriptSource& script, std::ostream& out, std::ostream& err);
int RunHeadless(const Options& options, std::istream& script, std::ostream& out, std::ostream& err);

/// The whole program after argument parsing: usage, version, headless or windowed run, with
/// `in` as standard input. An exception that escapes the game is reported on `err` with exit
/// code 70, never left to terminate the program. `endsProcess`: see Options::endsProcess.
int RunProgram(int argc, const char* const* argv, ScriptSource& in, std::ostream& out,
               std::ostream& err, bool endsProcess = false);

}  // namespace sb
