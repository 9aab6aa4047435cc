#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

#include "app/command_line.h"

namespace sb {

class Runtime;

/// Makes the runtime a windowed run plays, with the arguments of `MakeGame`.
using GameFactory = std::function<std::unique_ptr<Runtime>(
    const Options& options, std::uint64_t seed, const std::function<void(Runtime&)>& prepareLog)>;

/// `spinbrawl` with a window: plays the game from scene 0 (or the script of `--script`), and
/// writes `--screenshot` when the run ends. Returns the process exit code: 1 when the window,
/// renderer or font is missing (the reason is on `err`), 2 for a bad script.
int RunWindowed(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

/// The same with another game, so tests can play their own scenes through the window.
int RunWindowed(const Options& options, std::istream& in, std::ostream& out, std::ostream& err,
                const GameFactory& makeGame);

}  // namespace sb
