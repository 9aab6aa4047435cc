// What the menu keys cost a frame of the main menu: the focus is checked against what covers
// it every frame while a keyboard or controller player uses the menu, and every key searches
// the reachable buttons. Headless: the frame's logic only, no drawing.
#include <benchmark/benchmark.h>

#include "app/command_line.h"
#include "app/game_app.h"
#include "platform/runtime.h"

namespace {

/// range(0): 0 frames without a focus, 1 with one held, 2 with a key pressed every frame.
void MenuFrame(benchmark::State& state) {
    auto runtime = sb::MakeGame(sb::Options{}, 1);
    runtime->Prefs() = sb::PreferenceStore();
    runtime->LoadSceneNow(0);
    runtime->Frame(1.0f / 60);
    if (state.range(0) > 0) runtime->Controls().PressMenuKey(sb::MenuKey::Down);
    runtime->Frame(1.0f / 60);
    int turn = 0;
    for (auto _ : state) {
        if (state.range(0) == 2)
            runtime->Controls().PressMenuKey(++turn % 2 ? sb::MenuKey::Right : sb::MenuKey::Left);
        runtime->Frame(1.0f / 60);
    }
    benchmark::DoNotOptimize(runtime->Ui().Focused());
}
BENCHMARK(MenuFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
