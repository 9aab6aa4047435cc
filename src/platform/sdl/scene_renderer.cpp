#include "platform/sdl/scene_renderer.h"

#include <SDL.h>

#include <chrono>
#include <utility>

#include "platform/runtime.h"
#include "platform/sdl/software_submitter.h"

namespace sb {

namespace {

// Main-thread time per frame for uploading preloaded pictures and making texts: while the
// frame waits for them, most of a 60 Hz frame; meanwhile, little enough that play stays smooth.
constexpr std::chrono::microseconds kLoadingBudget{8000};
constexpr std::chrono::microseconds kPlayingBudget{1500};

bool Software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Rasteriser& rasteriser, Method method,
                             SDL_Surface* frame, bool thread)
    : store_(nullptr, rasteriser, thread) {
    if (renderer) Target(renderer, method, frame);
}

void SceneRenderer::Target(SDL_Renderer* renderer, Method method, SDL_Surface* frame) {
    store_.Target(renderer);
    if (method == Method::Fastest && Software(renderer))
        submitter_ = std::make_unique<SoftwareSubmitter>(renderer, frame);
    else
        submitter_ = std::make_unique<CopySubmitter>(renderer);
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Follow(Runtime& runtime) {
    const Screen& screen = runtime.ScreenSize();
    if (runtime.ScenesLoaded() == loads_ && screen.width == screen_.width &&
        screen.height == screen_.height)
        return;
    loads_ = runtime.ScenesLoaded();
    screen_ = screen;
    // Everything the scene may show, what shows now first; the last scene's pictures and
    // copies go.
    builder_.BuildEverything(runtime, list_);
    store_.Preload(list_, runtime.Sprites());
    if (submitter_) submitter_->Forget();
    drawnValid_ = false;
    builder_.Build(runtime, nullptr, list_);
    waiting_ = true;
}

void SceneRenderer::Begin(Runtime& runtime) {
    Follow(runtime);
    store_.DrawAhead();
}

void SceneRenderer::Submit(bool onlyWhatChanged) {
    submitter_->Submit(resolved_, onlyWhatChanged);
    store_.Evict();
    drawn_ = list_.digest;
    drawnValid_ = true;
    waiting_ = false;
}

void SceneRenderer::Draw(Runtime& runtime, const SceneObject* pressed) {
    Follow(runtime);
    builder_.Build(runtime, pressed, list_);
    store_.Resolve(list_, runtime.Sprites(), runtime.DebugLog(), true, resolved_);
    Submit(false);
}

bool SceneRenderer::DrawIfChanged(Runtime& runtime, const SceneObject* pressed) {
    const auto start = std::chrono::steady_clock::now();
    Follow(runtime);
    // The frame Loading found ready is drawn before anything else is made: without a thread
    // a hidden panel's picture would hold up a new scene's first frame.
    if (!std::exchange(readyToShow_, false))
        store_.Work(start + kPlayingBudget, runtime.Sprites(), runtime.DebugLog());
    builder_.Build(runtime, pressed, list_);
    if (drawnValid_ && list_.digest == drawn_) return false;
    waiting_ = !store_.Resolve(list_, runtime.Sprites(), runtime.DebugLog(), false, resolved_);
    if (waiting_) return false;
    Submit(true);
    return true;
}

bool SceneRenderer::Loading(Runtime& runtime) {
    // The budget counts from here: listing a new scene's pictures and letting the last scene's
    // go takes milliseconds of its own, and the frame that does it must stay within a period.
    const auto start = std::chrono::steady_clock::now();
    Follow(runtime);
    store_.Work(start + (waiting_ ? kLoadingBudget : kPlayingBudget), runtime.Sprites(),
                runtime.DebugLog(), waiting_);
    // Nothing moved since the list was built: the game waits too.
    if (waiting_) {
        waiting_ = !store_.Resolve(list_, runtime.Sprites(), runtime.DebugLog(), false, resolved_);
        readyToShow_ = !waiting_;
    }
    return waiting_;
}

}  // namespace sb
