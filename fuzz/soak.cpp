// The soak driver: plays random scripts against the real game, headless, and replays each one
// through the spinbrawl binary with the same seed to check that the output is the same, byte
// for byte. Runs under the sanitizers (scripts/soak.sh), so a crash, a leak or undefined
// behaviour anywhere in a run stops it.
//
// Scripts are made up as the game goes: the driver looks at the scene that is loaded and
// clicks the buttons it has, so new screens and buttons are soaked without changes here. Each
// run starts in one mode (a mode action's keys and scene, or the bare main menu), then does
// anything a script can: hold, release and tap the player buttons, click, press back, resize
// the screen to odd shapes, write and delete keys, load scenes and dump.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "platform/runtime.h"
#include "settings/mode_actions.h"
#include "settings/preference_keys.h"

// POSIX leaves this declaration to the program; Replay passes it on so the child gets the same
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// 60 frames a second for 60 seconds, so one minute of game time is 3600 frames.
constexpr double kFramesPerMinute = 60.0 * 60;
// Index kModeActions.size() is the run that starts at the bare main menu.
constexpr std::size_t kModes = sb::kModeActions.size() + 1;

struct Settings {
    std::string binary;
    fs::path work;
    std::uint64_t seedStart = 1;
    // This process plays the modes whose number leaves `shard` divided by `shards`.
    std::size_t shard = 0;
    std::size_t shards = 1;
    std::uint64_t runs = 0;    // 0: until every mode has its minutes
    double gameMinutes = 0;    // per mode
    double maxRunMinutes = 6;  // game time of one run, at most
    bool keep = false;
};

std::string ModeName(std::size_t mode) {
    return mode < sb::kModeActions.size() ? std::string(sb::kModeActions[mode].name) : "MainMenu";
}

// Collecting in a set merges keys that several actions write, so each is equally likely to be
// picked. One extra key has bytes outside ASCII, to take such names through the script and the
// preference file.
std::vector<std::string> PreferenceKeys() {
    // The computer seats' too, so some runs play with computer heroes.
    std::set<std::string> keys{sb::keys::kMuted, sb::keys::kDarkMode, sb::keys::kComputerSeats,
                               sb::keys::kHowManyPeople, "Soak\xE2\x9C\x93"};
    for (const sb::ModeAction& action : sb::kModeActions)
        for (int i = 0; i < action.writeCount; ++i) keys.insert(action.writes[i].key);
    return {keys.begin(), keys.end()};
}

// Makes up one run's script a line at a time from what the game shows.
class ScriptMaker {
  public:
    // The same seed and the same answers from the game give the same script. The maker keeps a
    // reference to the game, so the game must outlive it.
    ScriptMaker(std::uint64_t seed, sb::Runtime& game)
        : random_(seed * 0x9E3779B97F4A7C15ULL + 7), game_(game) {}

    std::vector<std::string> Opening(std::size_t mode) {
        std::vector<std::string> lines;
        if (Chance(0.3)) lines.push_back(Screen());
        if (mode < sb::kModeActions.size()) {
            const sb::ModeAction& action = sb::kModeActions[mode];
            // The keys are written before the load line, so the scene finds them already stored
            // when it loads.
            for (int i = 0; i < action.writeCount; ++i)
                lines.push_back("pref " + std::string(action.writes[i].key) + " " +
                                std::to_string(action.writes[i].value));
            lines.push_back("load " + std::to_string(sb::BuildIndex(action.scene)));
        }
        return lines;
    }

    // Makes one random draw and walks through bands laid end to end on 0 to 1; the first band
    // whose upper edge lies above the draw decides the line. A draw of 0.40 toggles a button in
    // the menu (0.30 to 0.58), but taps one elsewhere (0.34 to 0.48).
    std::string Next() {
        const bool menu = game_.ActiveSceneIndex() == 0;
        const double roll = Uniform();
        double edge = 0;
        // Each call moves the shared edge, so the bands depend on the order of the calls, and
        // widening one shifts all that follow.
        const auto band = [&](double width) { return roll < (edge += width); };
        if (band(menu ? 0.30 : 0.06)) {
            if (const std::string name = AButton(); !name.empty()) return "click " + name;
            // With nothing to click, a frame passes instead, so the game moves on and a button may
            // appear later.
            return "frames 1";
        }
        if (band(0.28)) {
            const std::string& button = Pick(sb::ScriptRunner::ButtonNames());
            // held_ follows the hold and release lines made so far, so the two alternate for each
            // button. Taps leave it unchanged.
            const bool down = held_.count(button) != 0;
            if (down) {
                held_.erase(button);
            } else {
                held_.insert(button);
            }
            return (down ? "release " : "hold ") + button;
        }
        if (band(0.14)) return "tap " + Pick(sb::ScriptRunner::ButtonNames());
        if (band(0.25)) return "frames " + std::to_string(Whole(1, 90));
        // From 1.0 to 30.9 seconds. The two parts are drawn as whole numbers, so the text has
        // exactly one decimal.
        if (band(0.04))
            return "wait " + std::to_string(Whole(1, 30)) + "." + std::to_string(Whole(0, 9));
        if (band(0.05)) return "dump";
        if (band(0.02)) return Screen();
        // From the menu, back quits the game and ends the run, so it comes late there.
        if (band(menu ? 0.002 : 0.015)) return "back";
        if (band(0.01)) return "pref " + Pick(keys_) + " " + std::to_string(Pick(kValues));
        if (band(0.005)) return "unpref " + Pick(keys_);
        if (band(0.01)) return Load();
        return "frames 1";
    }

  private:
    // Includes both ends of the 32-bit range. The lowest is written as a subtraction because
    // 2147483648 does not fit an int literal.
    static constexpr std::int32_t kValues[] = {0,  1,  2,  3,  4,          5,
                                               21, 31, 41, -1, 2147483647, -2147483647 - 1};

    // Every random choice of the maker draws from the one engine, so adding, removing or
    // reordering a draw changes all later lines for a given seed.
    double Uniform() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    bool Chance(double p) { return Uniform() < p; }
    int Whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    template <class List>
    auto Pick(const List& list) -> decltype(*std::begin(list)) {
        // The list must not be empty, as size - 1 would wrap around to a huge index. The result
        // refers into the list, so it must be copied if the list goes away first.
        return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random_)];
    }

    std::string Screen() {
        static constexpr int kOdd[][2] = {{1, 1},      {1, 16384},   {16384, 256}, {3, 5},
                                          {320, 240},  {2560, 1080}, {1080, 2400}, {16384, 16384},
                                          {1280, 720}, {7, 4000},    {64, 1},      {16384, 1}};
        if (Chance(0.3)) {
            // Drawn in a statement of its own, so the width comes before the height whatever order
            // the compiler evaluates the operands below in.
            const int width = Whole(1, 16384);
            return "screen " + std::to_string(width) + " " + std::to_string(Whole(1, 16384));
        }
        const auto& size = Pick(kOdd);
        return "screen " + std::to_string(size[0]) + " " + std::to_string(size[1]);
    }

    // A button the player could press now, under a name a script can spell.
    std::string AButton() {
        std::vector<std::string> names;
        for (const sb::SceneObject* object : game_.ObjectsInHierarchyOrder()) {
            if (!object->button || !object->button->interactable || !object->ActiveInHierarchy() ||
                object->IsDestroyed() || object->name.empty())
                continue;
            // A space would split the name in the script line and '#' is kept out too. The cast is
            // needed because isspace is undefined for negative char values.
            const bool spellable = std::none_of(
                object->name.begin(), object->name.end(),
                [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '#'; });
            if (spellable) names.push_back(object->name);
        }
        // The empty string tells Next that there is nothing to click. The conditional yields a
        // copy, so the name outlives the local list.
        return names.empty() ? std::string() : Pick(names);
    }

    std::string Load() {
        std::vector<int> scenes;
        // An empty name marks an index without a scene, so scenes added below 64 are picked up
        // without a list here.
        for (int index = 0; index < 64; ++index)
            if (!game_.SceneName(index).empty()) scenes.push_back(index);
        const int index = Pick(scenes);
        // Half of the loads go by number and half by name, so both spellings of the command are
        // played.
        return "load " + (Chance(0.5) ? std::to_string(index) : game_.SceneName(index));
    }

    std::mt19937_64 random_;
    sb::Runtime& game_;
    std::set<std::string> held_;
    const std::vector<std::string> keys_ = PreferenceKeys();
};

// A file that is missing or cannot be opened reads as an empty string, the same as an empty file.
// Binary mode keeps every byte for the comparison.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the binary on `script`; its exit code, or 128 + signal.
int Replay(const Settings& settings, const fs::path& script, std::uint64_t seed,
           const fs::path& prefs, const fs::path& out, const fs::path& err) {
    // These options must match the ones SoakOne gives its own game, or the outputs could differ
    // without any fault in the game. Only the preference folder is a different one.
    std::vector<std::string> args{settings.binary, "--headless",  "--script",
                                  script.string(), "--seed",      std::to_string(seed),
                                  "--prefs-dir",   prefs.string()};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn is
    // done. No shell is involved, so spaces in paths need no quoting.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is empty, and output and errors go to separate files, because SoakOne
    // compares the one and wants the other empty.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // SoakOne treats any code but 0 as a failure, so a binary that cannot start is reported like a
    // failed replay.
    if (started != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An abort (signal 6) gives 134 and a segmentation fault (signal 11) gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// The 1-based number of the first line where `a` and `b` differ.
std::size_t FirstDifferentLine(const std::string& a, const std::string& b) {
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return 1 + static_cast<std::size_t>(std::count(a.begin(), mismatch.first, '\n'));
}

// The frames are those of the first play only, and they are filled in even when that play fails.
struct RunResult {
    bool ok = true;
    std::uint64_t frames = 0;
};

// Plays the run inside this process while its script is being made, then gives the finished script
// to the binary and compares. Files are named after the seed, and a failed run leaves them in the
// work folder.
RunResult SoakOne(const Settings& settings, std::uint64_t seed, std::size_t mode) {
    const std::string stem = "seed-" + std::to_string(seed);
    const fs::path script = settings.work / (stem + ".txt");
    const fs::path prefsA = settings.work / (stem + "-prefs-a");
    const fs::path prefsB = settings.work / (stem + "-prefs-b");
    // Keys left by an earlier run of the same seed would change what the game does, so both plays
    // start without stored preferences.
    fs::remove_all(prefsA);
    fs::remove_all(prefsB);

    sb::Options options;
    options.headless = true;
    options.script = script.string();
    options.seed = seed;
    options.prefsDir = prefsA.string();
    std::ostringstream out;
    std::ostringstream err;
    std::string text;
    RunResult result;
    {
        // The inner block ends the game before its output is compared, so whatever it still writes
        // while closing is included.
        sb::HeadlessGame game(options, out, err);
        sb::ScriptRunner& runner = game.Runner();
        ScriptMaker maker(seed, game.Game());
        // A separate engine for the length, so changing the time limit does not shift the maker's
        // draws.
        std::mt19937_64 lengths(seed);
        // With the default limit of 6 minutes this is 720 to 21600 frames.
        const auto budget = static_cast<std::uint64_t>(
            std::uniform_real_distribution<double>(0.2, settings.maxRunMinutes)(lengths) *
            kFramesPerMinute);
        // The line is recorded before it is played, so a line that fails is still in the saved
        // script. The same runner takes each line as a small script, while the replay gets them
        // all as one.
        const auto play = [&](const std::string& line) {
            text += line + "\n";
            std::istringstream piece(line + "\n");
            if (runner.Run(piece) != 0) result.ok = false;
        };
        for (const std::string& line : maker.Opening(mode)) play(line);
        // The budget is only looked at between lines, so the last one may overshoot it: a wait of
        // 30.9 seconds adds 1854 frames.
        while (result.ok && !runner.Finished() && runner.FramesPlayed() < budget)
            play(maker.Next());
        // Puts the end state into the compared output. It is left out when the script has already
        // finished the game.
        if (result.ok && !runner.Finished()) play("dump");
        result.frames = runner.FramesPlayed();
    }
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the replay opens it.
    std::ofstream(script, std::ios::binary) << text;
    if (!result.ok) {
        std::cerr << "soak: seed " << seed << " (" << ModeName(mode)
                  << "): the driver's own run failed: " << err.str() << "  script: " << script
                  << "\n";
        return result;
    }

    const fs::path replayOut = settings.work / (stem + ".out");
    const fs::path replayErr = settings.work / (stem + ".err");
    const int code = Replay(settings, script, seed, prefsB, replayOut, replayErr);
    const std::string replayed = ReadWhole(replayOut);
    const std::string complaints = ReadWhole(replayErr);
    // Any text on standard error counts as a failure, even with exit code 0 and equal output.
    if (code != 0 || !complaints.empty() || replayed != out.str()) {
        result.ok = false;
        std::cerr << "soak: seed " << seed << " (" << ModeName(mode) << "): ";
        // Only the first matching reason is named, the exit code before the rest, since a replay
        // that stopped early would also differ.
        if (code != 0) {
            std::cerr << "the replay exited with " << code;
        } else if (!complaints.empty()) {
            std::cerr << "the replay complained";
        } else {
            std::cerr << "the replay differs from the first run at line "
                      << FirstDifferentLine(out.str(), replayed);
        }
        std::cerr << "\n  script: " << script << "\n  replay output: " << replayOut << "\n";
        if (!complaints.empty()) std::cerr << complaints.substr(0, 4000) << "\n";
        // Saved beside the replay's .out file, so the two outputs can be compared by hand.
        std::ofstream(settings.work / (stem + ".first"), std::ios::binary) << out.str();
        return result;
    }
    if (!settings.keep) {
        for (const fs::path& path : {script, replayOut, replayErr, prefsA, prefsB})
            fs::remove_all(path);
    }
    return result;
}

bool Parse(int argc, char** argv, Settings& settings) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the value, so the loop does not take it for an option. At the end of the
        // arguments it gives an empty string, on which the number conversions throw, and main
        // reports that.
        const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--binary") {
            settings.binary = value();
        } else if (arg == "--work") {
            settings.work = value();
        } else if (arg == "--seed-start") {
            settings.seedStart = std::stoull(value());
        } else if (arg == "--shard") {
            const std::string text = value();
            const auto slash = text.find('/');
            if (slash == std::string::npos) return false;
            // "2/5" gives shard 2 of 5. Shards count from 0, so "5/5" is refused, and so is a
            // count of 0, with which main's loop over the modes would never advance.
            settings.shard = std::stoul(text.substr(0, slash));
            settings.shards = std::stoul(text.substr(slash + 1));
            if (settings.shards == 0 || settings.shard >= settings.shards) return false;
        } else if (arg == "--runs") {
            settings.runs = std::stoull(value());
        } else if (arg == "--game-minutes") {
            settings.gameMinutes = std::stod(value());
        } else if (arg == "--max-run-minutes") {
            // SoakOne draws a length from 0.2 minutes up to this limit, so the limit must stay
            // above 0.2.
            settings.maxRunMinutes = std::max(0.3, std::stod(value()));
        } else if (arg == "--keep") {
            settings.keep = true;
        } else {
            std::cerr << "soak: unknown argument '" << arg << "'\n";
            return false;
        }
    }
    if (settings.binary.empty() || settings.work.empty() ||
        (settings.runs == 0 && settings.gameMinutes <= 0)) {
        std::cerr
            << "usage: spinbrawl_soak --binary SPINBRAWL --work DIR (--runs N | --game-minutes M)\n"
               "       [--seed-start S] [--shard K/N] [--max-run-minutes M] [--keep]\n"
               "Seeds count up from S; a run's mode is its seed modulo the number of modes.\n"
               "--game-minutes plays until every mode has had that much game time; --shard K/N\n"
               "plays only the modes whose number modulo N is K, so N processes share the work.\n";
        return false;
    }
    return true;
}

}  // namespace

// Exits with 0 when every run agreed, 1 when some run failed and 2 when the arguments were wrong.
int main(int argc, char** argv) {
    Settings settings;
    try {
        if (!Parse(argc, argv, settings)) return 2;
    } catch (const std::exception&) {
        std::cerr << "soak: bad number in the arguments\n";
        return 2;
    }
    fs::create_directories(settings.work);
    const auto started = std::chrono::steady_clock::now();
    // Game time of each mode this shard plays.
    std::map<std::size_t, std::uint64_t> framesPerMode;
    // Shard 1 of 4 takes modes 1, 5, 9 and so on. With more shards than modes the map can stay
    // empty, and then nothing is played.
    for (std::size_t mode = settings.shard; mode < kModes; mode += settings.shards)
        framesPerMode[mode] = 0;
    // Stays 0 when only --runs is given. When both are given, the number of runs decides and this
    // target is not used.
    const auto target = static_cast<std::uint64_t>(settings.gameMinutes * kFramesPerMinute);
    const auto done = [&] {
        return std::all_of(framesPerMode.begin(), framesPerMode.end(),
                           [&](const auto& mode) { return mode.second >= target; });
    };
    std::uint64_t runs = 0;
    std::uint64_t failures = 0;
    for (std::uint64_t seed = settings.seedStart;
         !framesPerMode.empty() && (settings.runs ? runs < settings.runs : !done()); ++seed) {
        // Each seed stands for one mode, so a seed alone names a run.
        const std::size_t mode = seed % kModes;
        // Skipped seeds do not count as runs. The lookup with count comes first because operator[]
        // would add a mode of another shard to the map, and done() would then wait for it.
        if (!framesPerMode.count(mode) || (!settings.runs && framesPerMode[mode] >= target))
            continue;
        const RunResult result = SoakOne(settings, seed, mode);
        ++runs;
        // Runs differ in length, so a mode gets new seeds until its sum reaches the target, and
        // its last run may go past it.
        framesPerMode[mode] += result.frames;
        if (!result.ok) ++failures;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::uint64_t frames = 0;
    // Starts at the highest value so the first mode replaces it; without any mode it is set to 0
    // below.
    std::uint64_t least = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t most = 0;
    std::string names;
    for (const auto& [mode, played] : framesPerMode) {
        frames += played;
        least = std::min(least, played);
        most = std::max(most, played);
        if (!names.empty()) names += ' ';
        names += ModeName(mode);
    }
    if (framesPerMode.empty()) least = 0;
    // 216000 frames make one hour. Frames count one play of each run, while the wall time covers
    // both. The casts make the arguments match %llu whatever type std::uint64_t stands for.
    std::printf(
        "soak: %llu runs, %llu failed; %.2f hours of game time, each mode %.1f to %.1f minutes "
        "(%s); %.0f s wall, %.0f frames/s, each played twice\n",
        static_cast<unsigned long long>(runs), static_cast<unsigned long long>(failures),
        static_cast<double>(frames) / kFramesPerMinute / 60,
        static_cast<double>(least) / kFramesPerMinute, static_cast<double>(most) / kFramesPerMinute,
        names.c_str(), seconds, static_cast<double>(frames) / seconds);
    return failures == 0 ? 0 : 1;
}
