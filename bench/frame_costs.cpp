// What a frame costs, in every scene and state a player meets, on SDL's software renderer under
// the dummy video driver (what a machine without GPU drivers gets, so the floor), and what the
// game allocates and keeps:
//
//   frame_costs draw WIDTH HEIGHT [REPEATS]   drawn frames: p50 and p99 per state, whole frames
//                                             and changed areas, against an empty window
//   frame_costs headless [SECONDS]            the busiest battle simulated without drawing
//   frame_costs memory [MINUTES]              every mode in turn, drawn; resident memory
//   frame_costs startup [RUNS]                start-up and quitting, phase by phase
//
// Every frame is timed from the start of its logic to the end of its present. A state is the
// scene with the top-most panel showing; the frame on which a panel (or a scene) first shows
// is counted apart, as "(appears)", and a scene's first frame, which also builds it, as "(scene
// loads)": that is a switch of scenes, not a frame of one. A steady frame is one in which, as in
// the frame before it, no object is created or removed, no scene loads and no panel opens or closes
// (a new object's behaviours start on the frame after it is made); its heap allocations are counted
// by the replaced operator new below. Every run is seeded, so two runs play the same frames.
#include <SDL.h>
#include <execinfo.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "platform/asset_folder.h"
#include "platform/runtime.h"
#include "platform/sdl/font_finder.h"
#include "platform/sdl/sdl_backend.h"
#include "resident_memory.h"
#include "scenes/game_art.h"
#include "scenes/game_sounds.h"
#include "scenes/game_state.h"
#include "settings/hero_roster.h"
#include "settings/mode_actions.h"

// ---------------------------------------------------------------------------------------------
// Counting allocations: only on the thread that measures, only while it measures.

namespace {
thread_local bool gCounting = false;
std::uint64_t gAllocations = 0;
// FRAME_COSTS_TRACE=N prints where the allocations of steady frames come from, from the N-th
// measured frame on: stacks are kept while a frame runs and printed once it proved steady.
bool gTrace = false;
constexpr int kTraceDepth = 12;
struct TracedStack {
    void* frames[kTraceDepth];
    int depth;
};
TracedStack gTraced[64];
int gTracedCount = 0;

void Trace() {
    if (!gTrace || !gCounting || gTracedCount >= 64) return;
    TracedStack& stack = gTraced[gTracedCount++];
    stack.depth = backtrace(stack.frames, kTraceDepth);
}

void PrintTraced(const char* state) {
    if (gTracedCount == 0) return;
    std::fprintf(stderr, "==== steady frame of %s\n", state);
    for (int i = 0; i < gTracedCount; ++i) {
        backtrace_symbols_fd(gTraced[i].frames, gTraced[i].depth, 2);
        std::fputs("----\n", stderr);
    }
}

void* Allocate(std::size_t size) {
    Trace();
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (gCounting) ++gAllocations;
    const auto alignment = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment))
        return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

/// Deterministic presses: each player's button flips now and then, so heroes walk, turn and
/// fire as in a lively match.
class Presses {
  public:
    void Apply(sb::Runtime& game) {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
            // About one flip in twelve frames: holds of a fifth of a second, then a shot.
            if ((state_ >> 33) % 12 != 0) continue;
            held_[i] = !held_[i];
            game.Controls().SetHeld(names_[i], held_[i]);
        }
    }
    void ReleaseAll(sb::Runtime& game) {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            held_[i] = false;
            game.Controls().SetHeld(names_[i], false);
        }
    }

  private:
    std::vector<std::string> names_{sb::kHeroButtons.begin(), sb::kHeroButtons.end()};
    std::vector<bool> held_ = std::vector<bool>(4, false);
    std::uint64_t state_ = 12345;
};

/// The panels a player can see, top-most last in drawing order.
const std::vector<std::string>& PanelNames() {
    static const std::vector<std::string> names{"ControlPanel",  "CreditsPanel",      "NoticePanel",
                                                "ShopPanel",     "PlayerChoicePanel", "PanelOne",
                                                "PanelTwo",      "PanelThree",        "PanelFour",
                                                "LoadingScreen", "OverPanel",         "WinPanel"};
    return names;
}

/// The scene and its top-most panel showing.
std::string StateOf(sb::Runtime& game) {
    std::string top;
    for (sb::SceneObject* object : game.ObjectsInHierarchyOrder()) {
        if (!object->ActiveInHierarchy() || object->IsDestroyed()) continue;
        for (const std::string& name : PanelNames())
            if (object->name == name) top = name;
    }
    return game.ActiveSceneName() + (top.empty() ? "" : " " + top);
}

struct Census {
    std::size_t objects = 0;
    std::uint64_t newest = 0;
    int scene = -1;
};

Census Count(sb::Runtime& game) {
    Census census;
    const auto objects = game.ObjectsInHierarchyOrder();
    census.objects = objects.size();
    for (const sb::SceneObject* object : objects)
        census.newest = std::max(census.newest, object->Serial());
    census.scene = game.ActiveSceneIndex();
    return census;
}

bool Same(const Census& a, const Census& b) {
    return a.scene == b.scene && a.newest == b.newest && a.objects == b.objects;
}

enum class Drawing { None, Whole, Changed };

/// Whether the back end's next frame waits for its pictures (a new scene's first frame), as the
/// play loop asks before each frame; never for a back end that makes every picture at once.
template <class Backend>
bool Loading(Backend& backend, sb::Runtime& game) {
    if constexpr (requires { backend.Loading(game); })
        return backend.Loading(game);
    else
        return false;
}

struct Samples {
    std::vector<double> ms;
    std::uint64_t steadyFrames = 0;
    std::uint64_t steadyAllocations = 0;
    std::uint64_t worstSteadyAllocations = 0;
};

/// Plays frames and records what each one cost, by state.
class Driver {
  public:
    Driver(sb::Runtime& game, sb::SdlBackend* backend, Drawing drawing, std::string prefix)
        : game_(game), backend_(backend), drawing_(drawing), prefix_(std::move(prefix)) {}

    /// One frame; measured frames are drawn (unless headless) and recorded.
    void Frame(bool measured) {
        if (presses_) presses_->Apply(game_);
        const Census before = Count(game_);
        if (!measured) {
            game_.Frame(1.0f / 60);
            const std::string state = StateOf(game_);
            lastUnchanged_ = state == state_ && Same(before, Count(game_));
            state_ = state;
            return;
        }
        const std::uint64_t allocations = gAllocations;
        static const char* const traceFrame = std::getenv("FRAME_COSTS_TRACE");
        static int measuredFrames = 0;
        gTrace = traceFrame && ++measuredFrames >= std::atoi(traceFrame);
        gTracedCount = 0;
        gCounting = true;
        Clock::time_point start = Clock::now();
        // As the play loop does: while the frame to show waits for its pictures the game stands
        // still, with a short pause after each call.
        while (drawing_ == Drawing::Changed && Loading(*backend_, game_)) {
            results[prefix_ + StateOf(game_) + " (loading)"].ms.push_back(
                Milliseconds(Clock::now() - start));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            start = Clock::now();
        }
        game_.Frame(1.0f / 60);
        if (drawing_ == Drawing::Whole) {
            backend_->Draw(game_);
            backend_->Present();
        } else if (drawing_ == Drawing::Changed) {
            if (backend_->DrawIfChanged(game_)) backend_->Present();
        }
        const double ms = Milliseconds(Clock::now() - start);
        gCounting = false;
        gTrace = false;
        const std::uint64_t made = gAllocations - allocations;
        const Census after = Count(game_);
        const std::string state = StateOf(game_);
        const bool appears = state != state_;
        // A new object's behaviours start on the frame after the one that made it.
        const bool unchanged = !appears && Same(before, after);
        const bool steady = unchanged && lastUnchanged_;
        lastUnchanged_ = unchanged;
        if (steady && gTracedCount > 0) PrintTraced(state.c_str());
        // A scene's first frame also builds it: a switch of scenes, counted apart.
        const char* const first = after.scene != before.scene ? " (scene loads)" : " (appears)";
        Samples& samples = results[prefix_ + state + (appears ? first : "")];
        samples.ms.push_back(ms);
        if (steady) {
            ++samples.steadyFrames;
            samples.steadyAllocations += made;
            samples.worstSteadyAllocations = std::max(samples.worstSteadyAllocations, made);
        }
        state_ = state;
    }

    void Frames(int count, bool measured = true) {
        for (int i = 0; i < count; ++i) Frame(measured);
    }

    /// Frames until the state changes (at most `limit`); the last `drawn` before it and the
    /// change itself are measured. Returns the frames played.
    int UntilChange(int limit, int drawn, std::optional<int> known) {
        const std::string start = state_;
        int played = 0;
        while (played < limit && state_ == start) {
            const bool measured = !known || played >= *known - drawn;
            Frame(measured);
            ++played;
        }
        return played;
    }

    /// Clicks the top-most active button named `name`, as a touch on its centre.
    bool Click(const std::string& name) {
        sb::SceneObject* target = nullptr;
        for (sb::SceneObject* object : game_.ObjectsInHierarchyOrder())
            if (object->name == name && object->button && object->button->interactable &&
                object->ActiveInHierarchy() && !object->IsDestroyed())
                target = object;
        if (!target) {
            std::fprintf(stderr, "frame_costs: no button %s in %s\n", name.c_str(), state_.c_str());
            return false;
        }
        game_.Ui().QueueClick(*target);
        return true;
    }

    void Load(int scene) {
        game_.LoadSceneNow(scene);
        state_ = StateOf(game_);
        lastUnchanged_ = false;
    }

    void SetPresses(bool on) {
        if (on && !presses_) presses_.emplace();
        if (!on && presses_) {
            presses_->ReleaseAll(game_);
            presses_.reset();
        }
    }

    std::map<std::string, Samples> results;

  private:
    sb::Runtime& game_;
    sb::SdlBackend* backend_;
    Drawing drawing_;
    std::string prefix_;
    std::string state_;
    bool lastUnchanged_ = false;
    std::optional<Presses> presses_;
};

/// A scene played the way players meet it. `known` holds, per wait for a change, how many
/// frames it took when scouted; the first, unscouted run fills it in.
using Scenario = std::function<void(Driver&, std::vector<int>& waits, std::size_t& wait)>;

struct NamedScenario {
    std::string name;
    std::vector<std::pair<std::string, int>> prefs;
    Scenario play;
};

int Wait(Driver& driver, std::vector<int>& waits, std::size_t& wait, int limit, int drawn) {
    const std::optional<int> known =
        wait < waits.size() ? std::optional<int>(waits[wait]) : std::nullopt;
    const int played = driver.UntilChange(limit, drawn, known);
    if (wait >= waits.size()) waits.push_back(played);
    ++wait;
    return played;
}

std::vector<NamedScenario> Scenarios() {
    // A match, then its result panel: the last second before the panel is drawn, the panel's
    // first frame and a few seconds of it.
    const auto match = [](int scene) {
        return [scene](Driver& d, std::vector<int>& waits, std::size_t& wait) {
            d.Load(scene);
            d.SetPresses(true);
            d.Frames(600);
            Wait(d, waits, wait, 60 * 400, 60);
            d.SetPresses(false);
            d.Frames(180);
        };
    };
    const auto menu = [](Driver& d, std::vector<int>& waits, std::size_t& wait) {
        d.Load(0);
        d.Frames(240);
        const std::pair<const char*, const char*> panels[] = {
            {"ShopButtonClicked", "BackShopButtonClicked"},
            {"OpenControlPanel", "CloseControlPanel"},
            {"OpenScreditPanel", "closeCreditPanel"},
            {"OnlineButton", "closeNoticePanel"},
        };
        for (const auto& [open, close] : panels) {
            d.Click(open);
            d.Frames(90);
            d.Click(close);
            d.Frames(30);
        }
        const char* counts[] = {"ButtonOne", "ButtonTwo", "ButtonThree", "ButtonFour"};
        for (const char* count : counts) {
            d.Click("PlayerChoice");
            d.Frames(60);
            d.Click(count);
            d.Frames(60);
            if (count != counts[3]) {
                d.Click("MainMenu");
                d.Frames(30);
            }
        }
        // The loading screen until the arena replaces it, and the arena's first frames.
        d.Click("FourPlayer");
        d.Frames(1);
        Wait(d, waits, wait, 600, 600);
        d.Frames(30);
    };
    return {
        {"menu", {}, menu},
        {"battle, four players", {{"HowManyPlayer", 4}, {"HardCore", 0}}, match(1)},
        {"battle, four, enemy, obstacles", {{"Thanos", 41}, {"ObsLao", 4}}, match(1)},
        {"capture, four players", {{"HowManyPlayer", 4}}, match(2)},
        {"Galaxian, four players", {{"GalaxyPlayer", 4}}, match(3)},
    };
}

std::unique_ptr<sb::Runtime> NewGame(const NamedScenario& scenario, bool dark) {
    sb::ResetClassState();
    auto game = sb::MakeGame(sb::Options{}, 3);
    game->Prefs() = sb::PreferenceStore();
    if (dark) game->Prefs().SetInt("DarkMode", 1);
    for (const auto& [key, value] : scenario.prefs) game->Prefs().SetInt(key, value);
    return game;
}

/// Asks a back end to leave the sound device to the process's end, where it can.
template <class Config>
void LeaveSoundToExit(Config& config) {
    if constexpr (requires { config.leaveSoundDeviceToExit; }) config.leaveSoundDeviceToExit = true;
}

std::unique_ptr<sb::SdlBackend> OpenBackend(int width, int height, bool endsProcess = false) {
    sb::BackendConfig config;
    if (endsProcess) LeaveSoundToExit(config);
    config.window.width = width;
    config.window.height = height;
    config.window.vsync = false;
    config.input.playerButtons.assign(sb::kHeroButtons.begin(), sb::kHeroButtons.end());
    std::string error;
    auto backend = sb::SdlBackend::Open(config, error);
    if (!backend) std::fprintf(stderr, "frame_costs: %s\n", error.c_str());
    return backend;
}

/// Clearing and presenting an empty window of the same size: the floor every frame stands on.
std::vector<double> EmptyFrames(sb::SdlBackend& backend, int frames) {
    SDL_Renderer* renderer = backend.Window().Renderer();
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point start = Clock::now();
        SDL_SetRenderDrawColor(renderer, 40, 40, 40, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        ms.push_back(Milliseconds(Clock::now() - start));
    }
    return ms;
}

void Merge(std::map<std::string, Samples>& into, const std::map<std::string, Samples>& from) {
    for (const auto& [state, samples] : from) {
        Samples& target = into[state];
        target.ms.insert(target.ms.end(), samples.ms.begin(), samples.ms.end());
        target.steadyFrames += samples.steadyFrames;
        target.steadyAllocations += samples.steadyAllocations;
        target.worstSteadyAllocations =
            std::max(target.worstSteadyAllocations, samples.worstSteadyAllocations);
    }
}

std::string AllocationText(const Samples& samples) {
    if (samples.steadyFrames == 0) return "-";
    char text[64];
    std::snprintf(
        text, sizeof text, "%.2f (max %llu)",
        static_cast<double>(samples.steadyAllocations) / static_cast<double>(samples.steadyFrames),
        static_cast<unsigned long long>(samples.worstSteadyAllocations));
    return text;
}

int Draw(int width, int height, int repeats) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::map<std::string, Samples> whole;
    std::map<std::string, Samples> changed;
    std::map<std::string, Samples> headless;
    std::vector<double> empty;
    for (const NamedScenario& scenario : Scenarios()) {
        for (const bool dark : {false, true}) {
            const std::string prefix = scenario.name + (dark ? ", dark: " : ", light: ");
            // FRAME_COSTS_ONLY=TEXT plays only the scenarios whose name and look contain it
            // (e.g. "battle, four players, light"), for a profiler.
            static const char* const only = std::getenv("FRAME_COSTS_ONLY");
            if (only && prefix.find(only) == std::string::npos) continue;
            // Scouted without drawing: how long each wait for a change takes.
            std::vector<int> waits;
            {
                auto game = NewGame(scenario, dark);
                game->ScreenSize() = {width, height};
                Driver driver(*game, nullptr, Drawing::None, prefix);
                std::size_t wait = 0;
                scenario.play(driver, waits, wait);
                Merge(headless, driver.results);
            }
            for (int repeat = 0; repeat < repeats; ++repeat) {
                for (const Drawing drawing : {Drawing::Whole, Drawing::Changed}) {
                    // FRAME_COSTS_DRAWING=whole or changed plays only that way, for a profiler.
                    static const char* const way = std::getenv("FRAME_COSTS_DRAWING");
                    if (way &&
                        std::string(way) != (drawing == Drawing::Whole ? "whole" : "changed"))
                        continue;
                    auto backend = OpenBackend(width, height);
                    if (!backend) return 1;
                    if (empty.size() < 2400) {
                        const std::vector<double> floor = EmptyFrames(*backend, 120);
                        empty.insert(empty.end(), floor.begin(), floor.end());
                    }
                    auto game = NewGame(scenario, dark);
                    backend->Attach(*game);
                    Driver driver(*game, backend.get(), drawing, prefix);
                    std::size_t wait = 0;
                    scenario.play(driver, waits, wait);
                    Merge(drawing == Drawing::Whole ? whole : changed, driver.results);
                    backend->Detach(*game);
                    game.reset();
                }
            }
        }
    }
    const double emptyP50 = Percentile(empty, 0.5);
    const double emptyP99 = Percentile(empty, 0.99);
    std::printf("drawn frames at %dx%d, SDL software renderer (dummy video driver)\n", width,
                height);
    std::printf("empty window, clear and present: p50 %.3f ms, p99 %.3f ms (%zu frames)\n",
                emptyP50, emptyP99, empty.size());
    std::printf("%-62s %6s | %8s %8s %6s | %8s %8s %6s | %-16s %-16s\n", "state", "frames",
                "whole50", "whole99", "x p99", "chg50", "chg99", "x p99", "allocs/steady",
                "headless allocs");
    double worstWhole = 0;
    double worstChanged = 0;
    std::string worstWholeState;
    std::string worstChangedState;
    double worstLoad = 0;
    std::string worstLoadState;
    std::uint64_t worstSteadyDrawn = 0;
    std::uint64_t worstSteadyHeadless = 0;
    // In play (changed areas, as the play loop draws): the slowest state, scene switches and
    // frames waiting for pictures included, and the steady four-player battle.
    double worstPlay = 0;
    std::string worstPlayState;
    double battle = 0;
    Samples allDrawn;
    Samples allHeadless;
    // Frames that wait for their pictures happen only in play.
    for (const auto& [state, samples] : changed) whole[state];
    for (const auto& [state, samples] : whole) {
        const Samples& other = changed[state];
        const Samples& simulated = headless[state];
        const double w99 = Percentile(samples.ms, 0.99);
        const double c99 = Percentile(other.ms, 0.99);
        if (state.find("(scene loads)") != std::string::npos) {
            if (std::max(w99, c99) > worstLoad) {
                worstLoad = std::max(w99, c99);
                worstLoadState = state;
            }
        } else if (w99 / emptyP99 > worstWhole) {
            worstWhole = w99 / emptyP99;
            worstWholeState = state;
        }
        if (c99 > worstPlay) {
            worstPlay = c99;
            worstPlayState = state;
        }
        for (const char* look : {"battle, four players, light: SampleScene",
                                 "battle, four players, dark: SampleScene"})
            if (state == look) battle = std::max(battle, c99 / emptyP99);
        if (state.find("(scene loads)") == std::string::npos && c99 / emptyP99 > worstChanged) {
            worstChanged = c99 / emptyP99;
            worstChangedState = state;
        }
        worstSteadyDrawn = std::max(
            {worstSteadyDrawn, samples.worstSteadyAllocations, other.worstSteadyAllocations});
        worstSteadyHeadless = std::max(worstSteadyHeadless, simulated.worstSteadyAllocations);
        for (const Samples* drawn : {&samples, &other}) {
            allDrawn.steadyFrames += drawn->steadyFrames;
            allDrawn.steadyAllocations += drawn->steadyAllocations;
        }
        allHeadless.steadyFrames += simulated.steadyFrames;
        allHeadless.steadyAllocations += simulated.steadyAllocations;
        Samples drawnSteady = samples;
        drawnSteady.steadyFrames += other.steadyFrames;
        drawnSteady.steadyAllocations += other.steadyAllocations;
        drawnSteady.worstSteadyAllocations =
            std::max(samples.worstSteadyAllocations, other.worstSteadyAllocations);
        std::printf("%-62s %6zu | %8.3f %8.3f %6.1f | %8.3f %8.3f %6.1f | %-16s %-16s\n",
                    state.c_str(), samples.ms.size(), Percentile(samples.ms, 0.5), w99,
                    w99 / emptyP99, Percentile(other.ms, 0.5), c99, c99 / emptyP99,
                    AllocationText(drawnSteady).c_str(), AllocationText(simulated).c_str());
    }
    std::printf("worst whole frame p99: %.1f x empty (%s)\n", worstWhole, worstWholeState.c_str());
    std::printf("worst changed-area frame p99: %.1f x empty (%s)\n", worstChanged,
                worstChangedState.c_str());
    std::printf("slowest scene switch: %.1f ms (%s)\n", worstLoad, worstLoadState.c_str());
    std::printf("slowest frame in play: %.1f ms (%s)\n", worstPlay, worstPlayState.c_str());
    std::printf("steady four-player battle, changed area p99: %.1f x empty\n", battle);
    std::printf("most allocations in a steady frame: drawn %llu, headless %llu\n",
                static_cast<unsigned long long>(worstSteadyDrawn),
                static_cast<unsigned long long>(worstSteadyHeadless));
    const auto mean = [](const Samples& all) {
        return all.steadyFrames ? static_cast<double>(all.steadyAllocations) /
                                      static_cast<double>(all.steadyFrames)
                                : 0.0;
    };
    // One line for the table of goals.
    std::printf(
        "GOAL draw %dx%d empty_p99_ms=%.3f worst_whole_x=%.1f worst_changed_x=%.1f "
        "steady_allocs_drawn=%llu steady_allocs_headless=%llu steady_allocs_drawn_mean=%.3f "
        "steady_allocs_headless_mean=%.3f worst_scene_load_ms=%.1f worst_play_frame_ms=%.1f "
        "battle_changed_x=%.1f\n",
        width, height, emptyP99, worstWhole, worstChanged,
        static_cast<unsigned long long>(worstSteadyDrawn),
        static_cast<unsigned long long>(worstSteadyHeadless), mean(allDrawn), mean(allHeadless),
        worstLoad, worstPlay, battle);
    return 0;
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

int Headless(double seconds) {
    StayOnThisCore();
    const NamedScenario busiest{"busiest", {{"Thanos", 41}, {"ObsLao", 4}}, {}};
    long long frames = 0;
    std::uint64_t allocations = 0;
    double spent = 0;
    int matches = 0;
    while (spent < seconds * 1000) {
        auto game = NewGame(busiest, false);
        // The sounds are made on another thread at start-up, which inherits this one's core;
        // a game is long done with them by its first match.
        game->Clips().Find("");
        game->ScreenSize() = {1280, 720};
        game->LoadSceneNow(1);
        Presses presses;
        // Ninety seconds of a match: the result panel is not what is measured here.
        const Clock::time_point start = Clock::now();
        const std::uint64_t before = gAllocations;
        gCounting = true;
        for (int i = 0; i < 90 * 60; ++i) {
            presses.Apply(*game);
            game->Frame(1.0f / 60);
        }
        gCounting = false;
        spent += Milliseconds(Clock::now() - start);
        allocations += gAllocations - before;
        frames += 90 * 60;
        ++matches;
    }
    const double fps = static_cast<double>(frames) / (spent / 1000);
    std::printf(
        "headless, four heroes, enemy, obstacles, random presses: %lld frames in %d "
        "matches, %.0f frames/s on one core (%.2f us a frame), %.2f allocations a "
        "frame (shots and sparks included)\n",
        frames, matches, fps, spent * 1000 / static_cast<double>(frames),
        static_cast<double>(allocations) / static_cast<double>(frames));
    std::printf("GOAL headless fps=%.0f\n", fps);
    return 0;
}

int Memory(int minutes) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto backend = OpenBackend(1280, 720);
    if (!backend) return 1;
    sb::ResetClassState();
    auto game = sb::MakeGame(sb::Options{}, 5);
    game->Prefs() = sb::PreferenceStore();
    backend->Attach(*game);
    Presses presses;
    // Where the peak was reached: the mode and the state then.
    long peak = 0;
    std::string peakAt;
    std::string_view mode = "start-up";
    const auto play = [&](int frames, bool press) {
        for (int i = 0; i < frames; ++i) {
            while (Loading(*backend, *game))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (press) presses.Apply(*game);
            game->Frame(1.0f / 60);
            if (backend->DrawIfChanged(*game)) backend->Present();
            if (i % 15 != 0 && i != frames - 1) continue;
            if (const long now = bench::PeakResidentKiB(); now > peak) {
                peak = now;
                peakAt = std::string(mode) + ", " + StateOf(*game);
            }
        }
        presses.ReleaseAll(*game);
    };
    long first = -1;
    long last = -1;
    int minute = 0;
    long long frames = 0;
    std::printf("minute  resident KiB  peak KiB\n");
    // Every mode in turn, each for 40 s of play after 3 s of the menu, until the time is up.
    while (minute < minutes) {
        for (const sb::ModeAction& action : sb::kModeActions) {
            mode = action.name;
            game->Prefs() = sb::PreferenceStore();
            game->LoadSceneNow(0);
            play(180, false);
            for (int i = 0; i < action.writeCount; ++i)
                game->Prefs().SetInt(action.writes[static_cast<std::size_t>(i)].key,
                                     action.writes[static_cast<std::size_t>(i)].value);
            game->LoadSceneNow(sb::BuildIndex(action.scene));
            play(40 * 60, true);
            frames += 43 * 60;
            while (frames >= static_cast<long long>(minute + 1) * 3600 && minute < minutes) {
                ++minute;
                const long now = bench::ResidentKiB();
                if (minute == 2) first = now;
                last = now;
                if (minute <= 2 || minute % 10 == 0 || minute == minutes)
                    std::printf("%6d  %12ld  %8ld\n", minute, now, bench::PeakResidentKiB());
            }
            if (minute >= minutes) break;
        }
    }
    backend->Detach(*game);
    std::printf("peak reached in: %s\n", peakAt.c_str());
    std::printf("GOAL memory peak_kib=%ld minute2_kib=%ld last_kib=%ld minutes=%d\n",
                bench::PeakResidentKiB(), first, last, minutes);
    return 0;
}

/// Older trees kept rasters of their pictures in $XDG_CACHE_HOME between runs, and this program
/// measures those too. Each run starts with an empty folder of its own (so it measures what a
/// first-ever start meets, and leaves the user's cache alone); the folder goes when it ends.
struct PrivateCache {
    std::string folder;
    PrivateCache() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/frame_costs-XXXXXX";
        if (::mkdtemp(pattern.data())) folder = pattern;
        if (!folder.empty()) ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    }
    ~PrivateCache() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    /// As after the game was installed and never run.
    void Empty() const {
        std::error_code ignored;
        if (folder.empty()) return;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }
};
PrivateCache* gCache = nullptr;

/// Where start-up and quitting spend their time, in this process (the dummy video driver; the
/// whole program under a real X server is measured by first_frame_probe). Every run is made
/// twice: as a first-ever start and as a later one, which for a tree that keeps rasters between
/// runs finds them kept; for one that keeps nothing the two are the same start.
int Startup(int runs) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Every phase of a later start (rasters and fonts kept from an earlier one) and of a
    // first-ever one (nothing kept), apart: a median over both would be of neither.
    std::map<std::string, std::vector<double>> later;
    std::map<std::string, std::vector<double>> firstEver;
    std::vector<std::string> order;
    // The last run quits as the game does when its process ends; the others as a back end
    // that may be opened again.
    const std::string kLastQuit = "quit: detach, as the game ends";
    for (int run = 0; run < 2 * runs; ++run) {
        const bool last = run == 2 * runs - 1;
        const bool fresh = run % 2 == 0;
        if (fresh && gCache) gCache->Empty();
        auto& phases = fresh ? firstEver : later;
        Clock::time_point at = Clock::now();
        const auto phase = [&](const std::string& name) {
            const Clock::time_point now = Clock::now();
            if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
            phases[name].push_back(Milliseconds(now - at));
            at = now;
        };
        auto backend = OpenBackend(1280, 720, last);
        if (!backend) return 1;
        phase("open the window and find the fonts");
        {
            sb::FindSansSerifFonts();
            phase("  (asking fontconfig for the fonts)");
            for (const std::string& name : sb::sound::AllClips()) sb::sound::Make(name);
            phase("  (synthesizing the sounds on one thread)");
            sb::Runtime scratch;
            sb::RegisterGameArt(scratch);
            phase("  (reading the art, included below)");
        }
        at = Clock::now();
        auto game = sb::MakeGame(sb::Options{}, 1);
        game->Prefs() = sb::PreferenceStore();
        phase("make the game");
        backend->Attach(*game);
        phase("attach sound and input");
        game->LoadSceneNow(0);
        phase("build the menu");
        game->Frame(1.0f / 60);
        phase("first frame: logic");
        while (Loading(*backend, *game))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        phase("first frame: waiting for its pictures");
        if (backend->DrawIfChanged(*game)) backend->Present();
        phase("first frame: drawn and presented");
        backend->Detach(*game);
        phase(last ? kLastQuit : "quit: detach, closing the sound device");
        game.reset();
        backend.reset();
        phase("quit: the game and the window");
    }
    const auto median = [](std::map<std::string, std::vector<double>>& phases,
                           const std::string& name) {
        const auto it = phases.find(name);
        return it == phases.end() || it->second.empty() ? -1.0 : Percentile(it->second, 0.5);
    };
    std::printf("%-48s %12s %12s\n", "phase (medians, ms)", "later start", "first-ever");
    double laterStart = 0;
    double firstEverStart = 0;
    double quit = 0;
    for (const std::string& name : order) {
        const double a = median(later, name);
        const double b = median(firstEver, name);
        std::printf("%-48s %12.2f %12.2f\n", name.c_str(), a, b);
        if (name.rfind("  (", 0) == 0) continue;
        if (name.rfind("quit", 0) != 0) {
            laterStart += std::max(a, 0.0);
            firstEverStart += std::max(b, 0.0);
        } else if (name != "quit: detach, closing the sound device") {
            // The game's own quit; a back end opened again closes its sound device instead.
            quit += std::max(std::max(a, b), 0.0);
        }
    }
    std::printf(
        "GOAL startup inprocess_first_frame_ms=%.1f inprocess_quit_ms=%.1f "
        "first_ever_first_frame_ms=%.1f\n",
        laterStart, quit, firstEverStart);
    return 0;
}

}  // namespace

// The game's memory tuning, as its main applies it; an older tree applied it as its window
// opened, and has none.
namespace sb {
[[gnu::weak]] void TuneMemory();
}

int main(int argc, char** argv) {
    if (sb::TuneMemory) sb::TuneMemory();
    const std::string what = argc > 1 ? argv[1] : "";
    PrivateCache cache;
    gCache = &cache;
    // Without the game's pictures every sprite is the small stand-in, which costs next to
    // nothing to rasterise, keep or draw: the figures would not be the game's.
    if (what != "headless" && sb::AssetFolder().Root().empty()) {
        std::fprintf(stderr,
                     "frame_costs: no assets folder beside the program; build the "
                     "spinbrawl_assets target\n");
        return 1;
    }
    if (what == "draw" && argc >= 4)
        return Draw(std::atoi(argv[2]), std::atoi(argv[3]), argc > 4 ? std::atoi(argv[4]) : 3);
    if (what == "headless") return Headless(argc > 2 ? std::atof(argv[2]) : 3);
    if (what == "startup") return Startup(argc > 2 ? std::max(1, std::atoi(argv[2])) : 5);
    if (what == "memory") return Memory(argc > 2 ? std::max(3, std::atoi(argv[2])) : 10);
    std::fprintf(stderr,
                 "usage: frame_costs draw WIDTH HEIGHT [REPEATS] | headless [SECONDS] | memory "
                 "[MINUTES] | startup [RUNS]\n");
    return 2;
}
