#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

#include "app/command_line.h"

namespace sb {

class Runtime;
class ScriptSource;

/// Makes the runtime a windowed run plays, with the arguments of `MakeGame`.
using GameFactory = std::function<std::unique_ptr<Runtime>(
    const Options& options, std::uint64_t seed, const std::function<void(Runtime&)>& prepareLog)>;

/// `spinbrawl` with a window: plays the game from scene 0 (or the script of `--script`, `in`
/// for "-"), and writes `--screenshot` when a script has played to its end. Returns the process
/// exit code, the reason on `err`: 1 when the window, renderer or font is missing, the
/// screenshot or the output cannot be written or the window is closed before the script ends;
/// 2 for a bad or unreadable script. SIGINT and SIGTERM end a script run as they end a headless
/// one, at once and by the signal.
int RunWindowed(const Options& options, ScriptSource& in, std::ostream& out, std::ostream& err);

/// The same with another game, so tests can play their own scenes through the window.
int RunWindowed(const Options& options, ScriptSource& in, std::ostream& out, std::ostream& err,
                const GameFactory& makeGame);

}  // namespace sb
