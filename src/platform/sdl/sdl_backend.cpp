#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/runtime.h"
#include "platform/sdl/font_finder.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_rasteriser.h"
#include "platform/sdl/svg_rasteriser.h"

namespace sb {

namespace {

constexpr const char* kNoSansSerif = "no font found: fontconfig knows no sans-serif font";
constexpr const char* kFontAdvice =
    " (install a sans-serif font, for example the package fonts-dejavu-core)";

bool SameSize(const Screen& a, const Screen& b) {
    return a.width == b.width && a.height == b.height;
}

/// Whether the window system may have thrown away what was last presented, so an unchanged
/// frame must still be drawn again.
bool LosesPicture(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
        return true;
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlBackend::Session::~Session() {
    IMG_Quit();
    if (soundLeftOpen)
        SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~static_cast<Uint32>(SDL_INIT_AUDIO));
    else
        SDL_Quit();
}

SdlBackend::SdlBackend(const BackendConfig& config)
    : input_(config.input), leaveSoundDeviceToExit_(config.leaveSoundDeviceToExit) {}

SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::Open(const BackendConfig& config, std::string& error,
                                             Runtime* first) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend(config));
    std::string ttfError;
    backend->rasteriser_ = SdlRasteriser::Open({}, ttfError);
    if (!backend->rasteriser_) {
        error = "no font found: cannot start the font renderer: " + ttfError;
        return nullptr;
    }
    backend->renderer_ = std::make_unique<SceneRenderer>(nullptr, *backend->rasteriser_,
                                                         SceneRenderer::Method::Fastest, nullptr,
                                                         config.rasterThread);
    // The first scene's largest pictures are drawn while the fonts are looked up and the window
    // system starts, which take tens of milliseconds.
    if (first) backend->renderer_->Begin(*first);
    // Without text there is no menu, so a missing font fails the whole opening.
    const FontFiles fonts = config.fonts ? *config.fonts : FindSansSerifFonts();
    if (fonts.regular.empty()) {
        error = std::string(kNoSansSerif) + kFontAdvice;
        return nullptr;
    }
    backend->rasteriser_->SetFonts(fonts);
    if (TTF_Font* probe = TTF_OpenFont(fonts.regular.c_str(), 16)) {
        TTF_CloseFont(probe);
    } else {
        error = "no font found: cannot read " + fonts.regular + ": " + TTF_GetError() + kFontAdvice;
        return nullptr;
    }
    backend->window_ = SdlWindow::Open(config.window, error);
    if (!backend->window_) return nullptr;
    backend->renderer_->Target(backend->window_->Renderer());
    backend->input_.SetPixelsPerPoint(backend->window_->PixelsPerPoint());
    return backend;
}

void SdlBackend::Attach(Runtime& runtime) {
    runtime.DebugLog().Write("renderer: " + window_->RendererName() + " (" +
                             window_->RendererReason() + ")");
    // Touches on shaped buttons count only where their pictures are opaque.
    runtime.Sprites().SetRasteriser(RasteriseSvg);
    std::string error;
    if (auto output = SdlAudioOutput::Open(runtime.Clips(), error)) {
        if (leaveSoundDeviceToExit_) {
            output->LeaveDeviceOpen();
            session_.soundLeftOpen = true;
        }
        runtime.Sound().SetOutput(std::move(output));
    } else
        runtime.DebugLog().Warn("no audio device (" + error + "); the game runs silent");
    if (!input_.StartControllers(error))
        runtime.DebugLog().Warn("no game controller support (" + error +
                                "); keyboard and touch still work");
    input_.PublishKeyNames(runtime);
    applied_ = {0, 0};
    SyncScreen(runtime);
}

void SdlBackend::Detach(Runtime& runtime) {
    input_.ReleaseAll(runtime);
    runtime.Sound().SetOutput(nullptr);
}

void SdlBackend::PumpEvents(Runtime& runtime, bool playerInput) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            runtime.App().Quit();
            continue;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 &&
            !event.key.repeat) {
            window_->ToggleFullscreen();
            continue;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            input_.SetPixelsPerPoint(window_->PixelsPerPoint());
        if (LosesPicture(event)) renderer_->Invalidate();
        if (playerInput) input_.HandleEvent(event, runtime);
    }
}

void SdlBackend::SyncScreen(Runtime& runtime) {
    Screen& screen = runtime.ScreenSize();
    if (applied_.width > 0 && !SameSize(screen, applied_)) {
        window_->RequestDrawableSize(screen.width, screen.height);
        // The window system may take a moment; a later call picks up what it really gave.
        SDL_PumpEvents();
        input_.SetPixelsPerPoint(window_->PixelsPerPoint());
    }
    screen = window_->DrawableSize();
    applied_ = screen;
}

void SdlBackend::Draw(Runtime& runtime) {
    renderer_->Draw(runtime, input_.PressedButton());
}

void SdlBackend::Present() {
    window_->Present(renderer_->LastChange());
}

bool SdlBackend::DrawIfChanged(Runtime& runtime) {
    return renderer_->DrawIfChanged(runtime, input_.PressedButton());
}

bool SdlBackend::Loading(Runtime& runtime) {
    return renderer_->Loading(runtime);
}

}  // namespace sb
