// Plays every mode of the menu, through its result panel and back, in two builds of the game
// with the same seed and script, and tells whether they agree: every log line and every dump,
// once the objects, texts and state that only the newer build has are set aside (the computer
// seats' switch and players, the tally of wins). Made to show that with "ComputerSeats" off
// (absent, 0, or any value but 1) every mode plays exactly as before them.
//
//   replay_compare BEFORE_BINARY AFTER_BINARY [COMPUTER_SEATS_VALUE]
//
// With a value, the after build's script stores "ComputerSeats" as that value first. Exit 0
// when every mode agrees, 1 otherwise.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "settings/mode_actions.h"

namespace {

using json = nlohmann::ordered_json;

const std::set<std::string> kNewNames{
    "ComputerPlayers", "ComputerPaddles", "ComputerSeatsButton", "ResultTally", "TallyRow",
    "TallyCaption",    "TallyThor",       "TallyCaptain",        "TallyHulk",   "TallyIron"};

/// The script of one mode: chosen in the menu, every button tapped in a fixed pattern for the
/// length of a match with a dump every five seconds, the result panel's replay where there is
/// one, then back to the menu.
std::string ScriptFor(const sb::ModeAction& action, int players, const std::string& seats) {
    std::ostringstream script;
    if (!seats.empty()) script << "pref ComputerSeats " << seats << "\n";
    const char* counts[] = {"ButtonOne", "ButtonTwo", "ButtonThree", "ButtonFour"};
    script << "load 0\nclick PlayerChoice\nclick " << counts[players - 1] << "\nclick "
           << action.name << "\nwait 1\ndump\n";
    const bool galaxian = action.scene == sb::SceneIndex::Galaxian;
    const auto play = [&](int seconds) {
        for (int s = 0; s < seconds * 4; ++s) {
            // Each button its own rhythm: holds, taps and rests.
            const char* buttons[] = {"Jump", "Jump2", "Jump3", "Jump4"};
            for (int b = 0; b < 4; ++b) {
                const int phase = (s * (b + 3) + b * 7) % 11;
                if (phase == 0) script << "hold " << buttons[b] << "\n";
                if (phase == 3) script << "release " << buttons[b] << "\n";
                if (phase == 6) script << "tap " << buttons[b] << "\n";
            }
            script << "wait 0.25\n";
            if (s % 20 == 19) script << "dump\n";
        }
    };
    for (const char* button : {"Jump", "Jump2", "Jump3", "Jump4"})
        script << "release " << button << "\n";
    if (galaxian) {
        play(150);
        script << "dump\nback\nframes 2\ndump\n";
        return script.str();
    }
    const bool capture = action.scene == sb::SceneIndex::CaptureArea;
    play(capture ? 52 : 102);
    for (const char* button : {"Jump", "Jump2", "Jump3", "Jump4"})
        script << "release " << button << "\n";
    script << "dump\nclick " << (capture ? "ReplayCapture" : "Replay") << "\nframes 2\n";
    play(30);
    script << "dump\nback\nframes 2\ndump\n";
    return script.str();
}

std::vector<std::string> Run(const std::string& binary, const std::string& script) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("spinbrawl-replay-compare-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "script.txt") << script; }
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + binary +
                                "' --headless --seed 7 --prefs-dir '" + (dir / "prefs").string() +
                                "' --script '" + (dir / "script.txt").string() + "'";
    std::vector<std::string> lines;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::string line;
        for (int c; (c = std::fgetc(pipe)) != EOF;) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) lines.push_back(line);
        ::pclose(pipe);
    }
    std::filesystem::remove_all(dir);
    return lines;
}

/// A dump without what only the newer build has; any other line as it is.
std::string Strip(const std::string& line) {
    if (line.empty() || line[0] != '{') return line;
    json dump = json::parse(line);
    json objects = json::array();
    for (const json& object : dump["objects"])
        if (!kNewNames.count(object["name"].get<std::string>())) objects.push_back(object);
    dump["objects"] = objects;
    for (const std::string& name : kNewNames) dump["texts"].erase(name);
    dump["prefs"].erase("ComputerSeats");
    dump["state"].erase("ComputerSeats");
    dump["state"].erase("Tally");
    return dump.dump();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: replay_compare BEFORE_BINARY AFTER_BINARY [VALUE]\n");
        return 2;
    }
    const std::string seats = argc > 3 ? argv[3] : "";
    int differing = 0;
    for (const sb::ModeAction& action : sb::kModeActions) {
        int players = 4;
        const std::array<std::string, 4> counts{"One", "Two", "Three", "Four"};
        for (int i = 0; i < 4; ++i)
            if (std::string(action.name).rfind(counts[i], 0) == 0) players = i + 1;
        const std::vector<std::string> before = Run(argv[1], ScriptFor(action, players, ""));
        const std::vector<std::string> after = Run(argv[2], ScriptFor(action, players, seats));
        std::size_t dumps = 0;
        std::size_t first = 0;
        bool same = before.size() == after.size();
        for (std::size_t i = 0; same && i < before.size(); ++i) {
            dumps += !before[i].empty() && before[i][0] == '{';
            if (Strip(before[i]) != Strip(after[i])) {
                same = false;
                first = i;
            }
        }
        std::printf("%-28s %s (%zu lines, %zu dumps)\n", std::string(action.name).c_str(),
                    same ? "same" : "DIFFERENT", before.size(), dumps);
        if (!same) {
            ++differing;
            std::printf("  first difference at line %zu of %zu / %zu\n", first + 1, before.size(),
                        after.size());
        }
    }
    std::printf("%d of %zu modes differ\n", differing, sb::kModeActions.size());
    return differing == 0 ? 0 : 1;
}
