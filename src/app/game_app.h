#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

#include "app/command_line.h"

namespace sb {

class Runtime;

/// A runtime with the game's scenes registered, seeded and with its preference store opened.
/// The store's complaints about a bad file go to the runtime's log, so call this after the
/// log's sinks are in place (`prepareLog` runs first).
std::unique_ptr<Runtime> MakeGame(const Options& options, std::uint64_t seed,
                                  const std::function<void(Runtime&)>& prepareLog = {});

/// `spinbrawl --headless --script ...`: plays the script, writing dumps and log lines to `out`.
/// Returns the process exit code.
int RunHeadless(const Options& options, std::istream& script, std::ostream& out, std::ostream& err);

/// The whole program after argument parsing: usage, version, headless or windowed run.
int RunProgram(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err);

}  // namespace sb
