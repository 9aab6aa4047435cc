/*
 * Turns the argument list into an options record plus an error text, and holds the usage text. The
 * parser walks the arguments once from left to right, storing each value as it is read, and stops
 * at the first argument it can't accept. Rules that involve two options are checked after the
 * walk, so the order in which options are given doesn't matter. Nothing is printed here: the
 * caller has to look at the error before using the options, which may be half filled when there is
 * one.
 */
#include "app/command_line.h"

#include <charconv>
#include <string>
#include <string_view>

namespace sb {

namespace {

// Succeeds when the whole text is one number that fits the type. from_chars stops at the first
// character it can't use, so the end pointer is compared too: "12a" stops at the 'a' and is
// refused. Leading spaces and a plus sign are refused as well. `out` may already hold 12 in that
// example, so it means nothing after a false return.
template <class Number>
bool ParseNumber(std::string_view text, Number& out) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Splits at the first 'x': "1280x720" gives 1280 and 720. "x720" fails on the empty left half, and
// "10x20x30" fails because the right half is "20x30". Zero and negative sides parse as numbers, so
// they are refused separately. The outputs may have been changed even when this returns false.
bool ParseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
           width > 0 && height > 0;
}

// Tests the two orientations separately: 4320x7680 passes as an upright window, while 5000x5000
// fails both ways because one side is always over the short limit.
bool FitsAWindow(int width, int height) {
    return (width <= kMaxWindowLongSide && height <= kMaxWindowShortSide) ||
           (width <= kMaxWindowShortSide && height <= kMaxWindowLongSide);
}

}  // namespace

std::string Usage() {
    return "usage: spinbrawl [--window WxH] [--fullscreen] [--script FILE [--fast]] [--screenshot "
           "FILE]\n"
           "                 [--renderer NAME] [--log]\n"
           "                 [--headless --script FILE] [--seed N] [--prefs-dir DIR] [--help] "
           "[--version]\n"
           "  --headless         run without window or sound (needs --script)\n"
           "  --script FILE      read commands from FILE, or standard input for -\n"
           "  --seed N           seed of the random source (default 1 in a script run)\n"
           "  --prefs-dir DIR    where preferences are kept (default $XDG_CONFIG_HOME/spinbrawl)\n"
           "  --window WxH       window size in pixels (default 1280x720)\n"
           "  --fullscreen       start in fullscreen (F11 toggles)\n"
           "  --screenshot FILE  write the last frame drawn as a PNG when the run ends\n"
           "  --fast             run a windowed script as fast as possible\n"
           "  --renderer NAME    draw with SDL's renderer NAME (software, opengl, ...)\n"
           "  --log              print the debug log (a scripted run always prints it)\n";
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as this option's value. It advances the loop's own `i`, so the
        // value isn't read again as an option. It doesn't look at what it takes: in "--script
        // --fast" the file name is "--fast".
        const auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                parsed.error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view text;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--fast") {
            o.fast = true;
        } else if (arg == "--log") {
            o.log = true;
        } else if (arg == "--script") {
            if (!value(text)) break;
            if (text.empty()) {
                parsed.error = "--script needs a file name, or - for standard input";
                break;
            }
            o.script = text;
        } else if (arg == "--screenshot") {
            if (!value(text)) break;
            if (text.empty()) {
                parsed.error = "--screenshot needs a file name";
                break;
            }
            o.screenshot = text;
        } else if (arg == "--renderer") {
            if (!value(text)) break;
            if (text.empty()) {
                parsed.error = "--renderer needs a name, for example software";
                break;
            }
            o.renderer = text;
        } else if (arg == "--prefs-dir") {
            if (!value(text)) break;
            o.prefsDir = text;
        } else if (arg == "--seed") {
            if (!value(text)) break;
            std::uint64_t seed = 0;
            // The target is unsigned, so "-1" is refused rather than wrapped round. 0 is a valid
            // seed and differs from giving none, which leaves the optional empty.
            if (!ParseNumber(text, seed)) {
                parsed.error = "--seed needs a whole number, not '" + std::string(text) + "'";
                break;
            }
            o.seed = seed;
        } else if (arg == "--window") {
            if (!value(text)) break;
            if (!ParseSize(text, o.windowWidth, o.windowHeight)) {
                parsed.error = "--window needs WIDTHxHEIGHT, not '" + std::string(text) + "'";
                break;
            }
            if (!FitsAWindow(o.windowWidth, o.windowHeight)) {
                parsed.error = "--window " + std::string(text) +
                               " is larger than a window can be (at most " +
                               std::to_string(kMaxWindowLongSide) + "x" +
                               std::to_string(kMaxWindowShortSide) + ", either way up)";
                break;
            }
        } else {
            parsed.error = "unknown argument '" + std::string(arg) + "'";
            break;
        }
        // An empty directory can't be let through, since an empty `prefsDir` means the default
        // location.
        if (o.prefsDir.empty() && arg == "--prefs-dir") {
            parsed.error = "--prefs-dir needs a directory";
            break;
        }
    }
    // From here on, each check runs only while no error is set, so the message reported is the
    // first one found.
    if (parsed.error.empty() && !o.help && !o.version && o.headless && o.script.empty())
        parsed.error = "--headless needs --script FILE";
    // Nothing is drawn without a window, so a screenshot would be an empty promise.
    if (parsed.error.empty() && o.headless && !o.screenshot.empty())
        parsed.error =
            "--screenshot needs a window; leave out --headless (SDL_VIDEODRIVER=dummy "
            "draws without a display)";
    if (parsed.error.empty() && o.headless && !o.renderer.empty())
        parsed.error = "--renderer needs a window; leave out --headless";
    if (parsed.error.empty() && o.script.empty() && o.fast)
        parsed.error = "--fast needs --script FILE";
    return parsed;
}

}  // namespace sb
