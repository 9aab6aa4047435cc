// How long the window back end takes to draw one frame of a four-player battle with the text
// labels cached, on SDL's software renderer (the dummy video driver, so no display is needed).
// A GPU renderer in a real window is faster; this bounds the cost from above.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/command_line.h"
#include "app/game_app.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "settings/hero_roster.h"

namespace {

void DrawBattleFrame(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    sb::BackendConfig config;
    config.window.width = static_cast<int>(state.range(0));
    config.window.height = static_cast<int>(state.range(1));
    config.window.vsync = false;
    config.input.playerButtons.assign(sb::kHeroButtons.begin(), sb::kHeroButtons.end());
    std::string error;
    auto backend = sb::SdlBackend::Open(config, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto runtime = sb::MakeGame(sb::Options{}, 1);
    runtime->Prefs() = sb::PreferenceStore();
    runtime->Prefs().SetInt("HowManyPlayer", 4);
    backend->Attach(*runtime);
    runtime->LoadSceneNow(1);
    for (int i = 0; i < 30; ++i) runtime->Frame(1.0f / 60);
    for (auto _ : state) {
        runtime->Frame(1.0f / 60);
        backend->Draw(*runtime);
    }
    backend->Detach(*runtime);
    runtime.reset();
}
BENCHMARK(DrawBattleFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
