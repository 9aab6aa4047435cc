// libFuzzer target: any bytes as a script for the real game. Every input must either be refused
// with "FILE:LINE: message" and exit code 2, or play (a second of game time at most) to exit
// code 0 with every dump a valid JSON object; anything else, or a crash, is a finding.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/script_runner.h"

namespace {

// One second of game time: enough to load scenes, click and fire, and cheap enough that a short
// run tries thousands of inputs (setting up a game and loading its scenes costs more).
constexpr std::uint64_t kFrameLimit = 60;

bool WellFormed(const std::string& out) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("log: ", 0) == 0) continue;
        const auto dump = nlohmann::json::parse(line, nullptr, false);
        if (dump.is_discarded() || !dump.is_object()) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Without these the game keeps its settings in memory: fuzzing never writes a file.
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sb::Options options;
    options.headless = true;
    options.script = "fuzz.txt";
    std::ostringstream out;
    std::ostringstream err;
    int code = 0;
    {
        sb::HeadlessGame game(options, out, err);
        game.Runner().SetFrameLimit(kFrameLimit);
        std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
        code = game.Runner().Run(script);
    }
    if (code == 2 && err.str().rfind("fuzz.txt:", 0) == 0) return 0;
    if (code == 0 && err.str().empty() && WellFormed(out.str())) return 0;
    std::abort();
}
