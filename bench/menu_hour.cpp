// One hour of the main menu left open, headless at 60 frames a second (216,000 frames): the
// trail, the creatures' delayed calls, the objects and the process's resident memory are
// sampled every ten minutes of game time. Exits 1 when any of them grows after the first
// minute (memory: by more than a page-rounding margin), so it can gate a release.
//   build/test-release/bench/menu_hour [MINUTES [unbounded]]
// "unbounded" lifts the trail's bound, to show what it saves.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "app/command_line.h"
#include "app/game_app.h"
#include "frontend/draw_line_script.h"
#include "platform/runtime.h"
#include "resident_memory.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;
/// Allocator noise: a few pages may come and go without anything piling up.
constexpr long kMemorySlackKiB = 512;

struct Sample {
    int minute = 0;
    std::size_t trail = 0;
    std::size_t line = 0;
    std::size_t pending = 0;
    std::size_t objects = 0;
    long memoryKiB = 0;
};

Sample Take(sb::Runtime& game, int minute) {
    Sample sample;
    sample.minute = minute;
    for (sb::SceneObject* object : game.ObjectsInHierarchyOrder()) {
        if (const auto* trail = object->Get<sb::DrawLineScript>()) {
            sample.trail = trail->Points().size();
            if (const sb::SceneObject* line = trail->CurrentLine().Get(); line && line->line)
                sample.line = line->line->points.size();
        }
    }
    sample.pending = game.Sequences().Pending();
    sample.objects = game.ObjectsInHierarchyOrder().size();
    sample.memoryKiB = bench::ResidentKiB();
    return sample;
}

}  // namespace

int main(int argc, char** argv) {
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
    if (minutes < 2) {
        std::fprintf(stderr, "usage: menu_hour [MINUTES >= 2]\n");
        return 2;
    }
    sb::TuneMemory();
    auto game = sb::MakeGame(sb::Options{}, 1);
    game->Prefs() = sb::PreferenceStore();  // in memory: the bench writes nothing
    game->LoadSceneNow(0);
    if (argc > 2 && std::string(argv[2]) == "unbounded")
        for (sb::SceneObject* object : game->ObjectsInHierarchyOrder())
            if (auto* trail = object->Get<sb::DrawLineScript>())
                trail->MaxPoints = std::numeric_limits<std::size_t>::max();

    std::printf("minute  trail  line  delayed  objects  resident KiB\n");
    Sample first;
    Sample last;
    const auto start = std::chrono::steady_clock::now();
    for (int minute = 1; minute <= minutes; ++minute) {
        for (int frame = 0; frame < kFramesPerMinute; ++frame) game->Frame(1.0f / 60);
        last = Take(*game, minute);
        if (minute == 1) first = last;
        if (minute == 1 || minute % 10 == 0 || minute == minutes)
            std::printf("%6d  %5zu  %4zu  %7zu  %7zu  %12ld\n", last.minute, last.trail, last.line,
                        last.pending, last.objects, last.memoryKiB);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long frames = static_cast<long>(minutes) * kFramesPerMinute;
    std::printf("%ld frames in %.1f s: %.1f us a frame\n", frames, seconds, seconds * 1e6 / frames);

    const bool flat = last.trail == first.trail && last.line == first.line &&
                      last.pending == first.pending && last.objects == first.objects &&
                      last.memoryKiB - first.memoryKiB <= kMemorySlackKiB;
    std::printf(
        "%s: from minute 1 to %d the trail went %zu -> %zu points and memory %ld -> %ld "
        "KiB\n",
        flat ? "flat" : "GROWING", minutes, first.trail, last.trail, first.memoryKiB,
        last.memoryKiB);
    return flat ? 0 : 1;
}
