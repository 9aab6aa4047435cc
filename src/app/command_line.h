#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sb {

/// Largest window a run may ask for, in pixels, either way up: an 8K display. The renderer
/// needs about 16 bytes a pixel, so this bounds a window's memory near 550 MB.
inline constexpr int kMaxWindowLongSide = 7680;
inline constexpr int kMaxWindowShortSide = 4320;

/// What the command line asked for.
struct Options {
    bool help = false;
    bool version = false;
    /// No window and no sound; needs a script.
    bool headless = false;
    /// Script file, or "-" for standard input; empty for normal play.
    std::string script;
    /// Seed of the random source; absent: 1 in a script run, the clock otherwise.
    std::optional<std::uint64_t> seed;
    /// Where prefs.json lives; empty: $XDG_CONFIG_HOME/spinbrawl or ~/.config/spinbrawl.
    std::string prefsDir;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    /// Write the last frame drawn as a PNG when the run ends.
    std::string screenshot;
    /// Run a windowed script as fast as possible instead of at the display's pace.
    bool fast = false;
    /// SDL render driver to draw with ("software", "opengl", ...); empty: chosen automatically.
    std::string renderer;
    /// Print every debug log line ("log: ..." on standard output) in a windowed run without a
    /// script; otherwise only warnings are printed, on standard error. Scripted runs always
    /// print the whole log, in order with their dumps.
    bool log = false;
    /// Not a command-line option: the process ends when the run does (set by main), so the
    /// sound device is left for the system to close; closing it waits about 50 ms for its
    /// buffers to drain, silence the player would wait through after quitting.
    bool endsProcess = false;
};

struct ParsedCommandLine {
    Options options;
    /// Empty when the arguments were understood.
    std::string error;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

/// The usage line and option list printed by --help and after an error.
std::string Usage();

}  // namespace sb
