// How well the computer heroes play, and what they cost: seeded matches played headless, some
// thousands of times faster than real time, every figure of the goals printed by one command.
//
//   computer_heroes [SEEDS] [COST_ROUNDS]     default 10 seeds, 6 rounds of the cost run
//
// Battle: four computer heroes for 100 s; each must score in at least 9 seeds of 10, and each
// match must see at least 20 hits. One against one: a computer hero against a seat that presses
// at random (the same presses the headless benchmark makes), 100 s; the computer must win 9 of
// 10. Capture: four computer heroes; 80% of the bases painted at the end of every match.
// Galaxian: two computer paddles a side; 70% of the balls that reach a side sent back. Cost: the
// busiest battle (four heroes, the enemy, the obstacles) with the seats pressed at random and
// with computer heroes in them, played in turns on one core: at most 5% more time a frame for
// each computer hero. Timings on a shared machine vary from run to run; compare the two columns
// of one run.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "arena/button_cross_script.h"
#include "arena/change_base_color.h"
#include "arena/computer_players.h"
#include "arena/kill_ledger.h"
#include "galaxian/galaxian_manager.h"
#include "platform/runtime.h"
#include "scenes/game_state.h"
#include "settings/hero_roster.h"
#include "settings/object_tags.h"

namespace {

using Clock = std::chrono::steady_clock;
using Prefs = std::vector<std::pair<const char*, int>>;
constexpr float kFrame = 1.0f / 60;

/// The preference folder of this run, emptied at the end: the player's own is never read.
const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("spinbrawl-computer-heroes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::unique_ptr<sb::Runtime> NewGame(std::uint64_t seed, const Prefs& prefs, int scene) {
    sb::ResetClassState();
    sb::Options options;
    options.headless = true;
    options.prefsDir = ScratchFolder().string();
    auto game = sb::MakeGame(options, seed);
    game->Prefs() = sb::PreferenceStore();
    for (const auto& [key, value] : prefs) game->Prefs().SetInt(key, value);
    game->ScreenSize() = {1280, 720};
    // The sounds are made on another thread at start-up; a game is done with them by now.
    game->Clips().Find("");
    game->LoadSceneNow(scene);
    return game;
}

template <class T>
T* Find(sb::Runtime& game, const char* name) {
    sb::SceneObject* object = game.FindByName(name);
    return object ? object->Get<T>() : nullptr;
}

/// A seat pressed at random: about one change in twelve frames, holds of a fifth of a second,
/// then a shot (the presses of frame_costs headless).
class RandomPresses {
  public:
    RandomPresses(std::vector<std::string> buttons, std::uint64_t seed)
        : buttons_(std::move(buttons)), held_(buttons_.size(), false), state_(seed * 2 + 12345) {}
    void Apply(sb::Runtime& game) {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
            if ((state_ >> 33) % 12 != 0) continue;
            held_[i] = !held_[i];
            game.Controls().SetHeld(buttons_[i], held_[i]);
        }
    }

  private:
    std::vector<std::string> buttons_;
    std::vector<bool> held_;
    std::uint64_t state_;
};

/// Plays until the arena's clock has run out.
void PlayArena(sb::Runtime& game, RandomPresses* presses = nullptr) {
    auto* arena = Find<sb::ButtonCrossScript>(game, "ButtonCrossScript");
    for (int frame = 0; frame < 110 * 60 && arena && !arena->IsGameOver; ++frame) {
        if (presses) presses->Apply(game);
        game.Frame(kFrame);
    }
}

const Prefs kAllComputer{{"ComputerSeats", 1}, {"HowManyPeople", 0}};

Prefs With(Prefs prefs, const Prefs& more) {
    prefs.insert(prefs.end(), more.begin(), more.end());
    return prefs;
}

struct Line {
    std::string goal;
    std::string limit;
    std::string figure;
    bool met;
};
std::vector<Line> gLines;

void Report(std::string goal, std::string limit, std::string figure, bool met) {
    gLines.push_back({std::move(goal), std::move(limit), std::move(figure), met});
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

void BattleOfFour(int seeds) {
    std::array<int, 4> scoredIn{};
    int fewestHits = 1 << 30;
    long totalHits = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        auto game = NewGame(static_cast<std::uint64_t>(seed),
                            With({{"HowManyPlayer", 4}, {"HardCore", 0}}, kAllComputer), 1);
        PlayArena(*game);
        int hits = 0;
        sb::KDManagerScript* ledger = sb::KDManagerScript::instance.Get();
        for (const sb::HeroInfo& info : sb::kRoster) {
            if (sb::ButtonCrossScript::PointOf(info.hero) > 0) ++scoredIn[sb::IndexOf(info.hero)];
            if (ledger) hits += static_cast<int>(ledger->DeathOf(info.hero));
        }
        fewestHits = std::min(fewestHits, hits);
        totalHits += hits;
    }
    const int worst = *std::min_element(scoredIn.begin(), scoredIn.end());
    std::string each;
    for (const sb::HeroInfo& info : sb::kRoster)
        each += std::string(info.name) + " " + std::to_string(scoredIn[sb::IndexOf(info.hero)]) +
                (info.hero == sb::Hero::Iron ? "" : ", ");
    Report("battle, four computer heroes: seeds in which each scores (fewest)",
           ">= " + std::to_string((seeds * 9 + 9) / 10) + " of " + std::to_string(seeds),
           std::to_string(worst) + " (" + each + ")", worst * 10 >= seeds * 9);
    Report("battle, four computer heroes: hits in a match, fewest (mean)", ">= 20",
           Format("%.0f (%.1f)", fewestHits, static_cast<double>(totalHits) / seeds),
           fewestHits >= 20);
    std::printf("GOAL battle_scored_seeds_min=%d battle_hits_min=%d\n", worst, fewestHits);
}

void OneOnOne(int seeds) {
    int wins = 0;
    int ties = 0;
    long computerPoints = 0;
    long randomPoints = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        auto game =
            NewGame(static_cast<std::uint64_t>(seed), {{"HowManyPlayer", 2}, {"HardCore", 0}}, 1);
        auto* arena = Find<sb::ButtonCrossScript>(*game, "ButtonCrossScript");
        auto* computer = Find<sb::ComputerPlayers>(*game, "ComputerPlayers");
        std::vector<sb::Hero> open;
        for (const sb::Hero hero : sb::kHeroes)
            if (arena->SeatOf(hero).open) open.push_back(hero);
        // Each hero of the pair takes the computer's side in turn.
        const sb::Hero cpu = open[static_cast<std::size_t>(seed % 2)];
        const sb::Hero other = open[static_cast<std::size_t>(1 - seed % 2)];
        computer->TakeSeat(cpu);
        RandomPresses presses({std::string(sb::Info(other).button)},
                              static_cast<std::uint64_t>(seed));
        PlayArena(*game, &presses);
        const int mine = sb::ButtonCrossScript::PointOf(cpu);
        const int theirs = sb::ButtonCrossScript::PointOf(other);
        wins += mine > theirs;
        ties += mine == theirs;
        computerPoints += mine;
        randomPoints += theirs;
    }
    Report("one on one against random presses: computer wins",
           ">= " + std::to_string((seeds * 9 + 9) / 10) + " of " + std::to_string(seeds),
           Format("%.0f (ties %.0f; points a match %.1f", wins, ties,
                  static_cast<double>(computerPoints) / seeds) +
               Format(" to %.1f)", static_cast<double>(randomPoints) / seeds),
           wins * 10 >= seeds * 9);
    std::printf("GOAL one_on_one_wins=%d\n", wins);
}

void CaptureOfFour(int seeds) {
    double lowest = 1;
    double sum = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        auto game = NewGame(static_cast<std::uint64_t>(seed),
                            With({{"HowManyPlayer", 4}}, kAllComputer), 2);
        PlayArena(*game);
        int bases = 0;
        int painted = 0;
        game->ForEachObject([&](sb::SceneObject& object) {
            if (!object.Get<sb::ChangeBaseColor>()) return;
            ++bases;
            painted += object.tag != sb::tags::kNeutralBase;
        });
        const double share = bases ? static_cast<double>(painted) / bases : 0;
        lowest = std::min(lowest, share);
        sum += share;
    }
    Report("capture, four computer heroes: bases painted at the end, fewest (mean)",
           ">= 80% in every seed", Format("%.0f%% (%.0f%%)", lowest * 100, sum / seeds * 100),
           lowest >= 0.8);
    std::printf("GOAL capture_painted_min=%.3f\n", lowest);
}

void GalaxianOfFour(int seeds) {
    long returned = 0;
    long conceded = 0;
    double seconds = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        auto game =
            NewGame(static_cast<std::uint64_t>(seed), With({{"GalaxyPlayer", 4}}, kAllComputer), 3);
        float lastVx = 0;
        float lastLeft = 0;
        float lastRight = 0;
        int frame = 0;
        // At most ten minutes a match: long rallies are the point.
        for (; frame < 600 * 60; ++frame) {
            game->Frame(kFrame);
            const sb::GalaxianManager* manager = sb::GalaxianManager::instance.Get();
            if (!manager) break;
            // A goal in the left wall is one the left side did not stop.
            if (manager->IronScore > lastLeft) ++conceded;
            if (manager->ThorScore > lastRight) ++conceded;
            lastLeft = manager->IronScore;
            lastRight = manager->ThorScore;
            if (manager->IsGameOver) break;
            const sb::SceneObject* ball = game->FindWithTag(sb::tags::kBall);
            const float vx = ball ? ball->Velocity().x : 0;
            // Sent back: the ball turned away from the side it was in.
            if (ball && lastVx < 0 && vx > 0 && ball->Position().x < 0) ++returned;
            if (ball && lastVx > 0 && vx < 0 && ball->Position().x > 0) ++returned;
            lastVx = vx;
        }
        seconds += frame * kFrame;
    }
    const double share =
        returned + conceded ? static_cast<double>(returned) / (returned + conceded) : 0;
    Report("galaxian, two computer paddles a side: balls reaching a side sent back", ">= 70%",
           Format("%.1f%% (%.0f returns,", share * 100, returned) +
               Format(" %.0f goals; %.0f s a match)", conceded, seconds / seeds),
           share >= 0.7);
    std::printf("GOAL galaxian_returned=%.3f\n", share);
}

/// Keeps the measuring thread on the core it starts on, so the figure is one core's.
void StayOnThisCore() {
    const int cpu = sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

/// Microseconds a frame of 90 s of the busiest battle, the seats `computer` given to computer
/// heroes and the others pressed at random.
double BusiestBattle(int computers, std::uint64_t seed) {
    const Prefs busiest{{"Thanos", 41}, {"ObsLao", 4}};
    auto game = NewGame(seed, busiest, 1);
    auto* computer = Find<sb::ComputerPlayers>(*game, "ComputerPlayers");
    std::vector<std::string> pressed;
    for (const sb::HeroInfo& info : sb::kRoster) {
        if (sb::IndexOf(info.hero) >= 4 - computers)
            computer->TakeSeat(info.hero);
        else
            pressed.emplace_back(info.button);
    }
    RandomPresses presses(pressed, seed);
    constexpr int kFrames = 90 * 60;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        presses.Apply(*game);
        game->Frame(kFrame);
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return us / kFrames;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Cost(int rounds) {
    StayOnThisCore();
    std::vector<double> people;
    std::vector<double> one;
    std::vector<double> four;
    // In turns, so a slow spell of the machine falls on all three alike.
    for (int round = 0; round < rounds; ++round) {
        const auto seed = static_cast<std::uint64_t>(round + 1);
        people.push_back(BusiestBattle(0, seed));
        one.push_back(BusiestBattle(1, seed));
        four.push_back(BusiestBattle(4, seed));
    }
    const double base = Median(people);
    const double perOne = (Median(one) / base - 1) * 100;
    const double perFour = (Median(four) / base - 1) * 100 / 4;
    Report("busiest battle, us a frame: four seats pressed at random", "", Format("%.2f", base),
           true);
    Report("  one computer hero in a seat: more time a frame", "<= 5%",
           Format("%+.1f%% (%.2f us)", perOne, Median(one)), perOne <= 5);
    Report("  four computer heroes: more time a frame, per hero", "<= 5%",
           Format("%+.1f%% (%.2f us)", perFour, Median(four)), perFour <= 5);
    std::printf("GOAL cost_one_percent=%.2f cost_four_percent_per_hero=%.2f\n", perOne, perFour);
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 6;
    const Clock::time_point start = Clock::now();
    BattleOfFour(seeds);
    OneOnOne(seeds);
    CaptureOfFour(seeds);
    GalaxianOfFour(seeds);
    Cost(rounds);
    std::printf("\nComputer heroes: %d seeds, %d cost rounds, %.1f s\n", seeds, rounds,
                std::chrono::duration<double>(Clock::now() - start).count());
    std::printf("%-72s %-18s %s\n", "goal", "limit", "figure");
    for (const Line& line : gLines)
        std::printf("%-72s %-18s %s%s\n", line.goal.c_str(), line.limit.c_str(),
                    line.figure.c_str(), line.limit.empty() || line.met ? "" : "  NOT met");
    std::filesystem::remove_all(ScratchFolder());
    return 0;
}
