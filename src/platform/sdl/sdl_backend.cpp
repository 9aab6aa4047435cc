#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <future>
#include <system_error>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/runtime.h"
#include "platform/sdl/font_finder.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/text_cache.h"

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
    if (rasterCache) UseRasterCache(nullptr);
    if (ttf) TextCache::Stop();
    IMG_Quit();
    if (soundLeftOpen)
        SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~static_cast<Uint32>(SDL_INIT_AUDIO));
    else
        SDL_Quit();
}

SdlBackend::SdlBackend(const BackendConfig& config)
    : input_(config.input), leaveSoundDeviceToExit_(config.leaveSoundDeviceToExit) {}

SdlBackend::~SdlBackend() {
    if (!fontCheck_.valid()) return;
    const FontFiles found = fontCheck_.get();
    if (found == fontsUsed_) return;
    // Fontconfig knows no font any more: the next start asks it again and says so.
    std::error_code ignored;
    if (found.regular.empty())
        std::filesystem::remove(fontMemo_, ignored);
    else
        WriteFontMemo(fontMemo_, found);
}

std::unique_ptr<SdlBackend> SdlBackend::Open(const BackendConfig& config, std::string& error) {
#ifdef __GLIBC__
    // Pictures are the large blocks: a screen-sized raster, its copy on the way to a texture,
    // a scaled copy. glibc's default raises its threshold for handing such blocks to the system
    // each time one is freed, after which they are carved from the heap and their pages stay
    // resident after every scene switch (about 8 MB more). A fixed threshold keeps them mapped
    // on their own and returned when freed. It is low: the small pictures every scene makes and
    // drops (labels, buttons' copies) otherwise leave holes among what stays, and the heap grew
    // by a few MB over ten minutes of scene switches. Frames drawn in play allocate next to
    // nothing, so the system calls cost only where pictures are made.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024);
#endif
    // Fontconfig reads its configuration and caches for several milliseconds, longer than the
    // window takes to open. On a later start the fonts it found last time are used at once, and
    // it is asked again only once the first frame is on screen (see Present), as the two would
    // contend for memory. Otherwise both at once: the thread touches nothing but fontconfig's
    // own private configuration. Without text there is no menu, so a missing font still fails
    // the whole opening, only after the window came up.
    const std::optional<FontFiles> remembered = ReadFontMemo(config.fontMemo);
    std::future<FontFiles> fontSearch;
    if (!remembered) fontSearch = std::async(std::launch::async, FindSansSerifFonts);
    std::unique_ptr<SdlBackend> backend(new SdlBackend(config));
    backend->fontMemo_ = config.fontMemo;
    if (!config.rasterCache.empty()) {
        UseRasterCache(std::make_shared<RasterCache>(config.rasterCache));
        backend->session_.rasterCache = true;
        std::error_code failure;
        std::filesystem::create_directories(config.rasterCache, failure);
        if (failure)
            backend->rasterCacheNote_ = "raster cache: cannot use " + config.rasterCache.string() +
                                        " (" + failure.message() +
                                        "); pictures are drawn afresh at every start";
    }
    backend->window_ = SdlWindow::Open(config.window, error);
    FontFiles fonts;
    if (remembered) {
        fonts = *remembered;
        backend->fontCheckDue_ = true;
    } else {
        fonts = fontSearch.get();
        if (!fonts.regular.empty()) WriteFontMemo(config.fontMemo, fonts);
    }
    if (!backend->window_) return nullptr;
    if (fonts.regular.empty()) {
        error = std::string(kNoSansSerif) + kFontAdvice;
        return nullptr;
    }
    std::string ttfError;
    if (!TextCache::Start(ttfError)) {
        error = "no font found: cannot start the font renderer: " + ttfError;
        return nullptr;
    }
    backend->session_.ttf = true;
    const auto readable = [](const std::string& file) {
        TTF_Font* probe = TTF_OpenFont(file.c_str(), 16);
        if (probe) TTF_CloseFont(probe);
        return probe != nullptr;
    };
    bool read = readable(fonts.regular);
    // A remembered font that no longer reads (replaced by another file): fontconfig's answer.
    if (!read && backend->fontCheckDue_) {
        backend->fontCheckDue_ = false;
        fonts = FindSansSerifFonts();
        if (fonts.regular.empty()) {
            error = std::string(kNoSansSerif) + kFontAdvice;
            return nullptr;
        }
        WriteFontMemo(config.fontMemo, fonts);
        read = readable(fonts.regular);
    }
    if (!read) {
        error = "no font found: cannot read " + fonts.regular + ": " + TTF_GetError() + kFontAdvice;
        return nullptr;
    }
    backend->fontsUsed_ = fonts;
    backend->texts_ = std::make_unique<TextCache>(backend->window_->Renderer(), fonts);
    backend->renderer_ =
        std::make_unique<SceneRenderer>(backend->window_->Renderer(), *backend->texts_);
    backend->input_.SetPixelsPerPoint(backend->window_->PixelsPerPoint());
    return backend;
}

void SdlBackend::Attach(Runtime& runtime) {
    runtime.DebugLog().Write("renderer: " + window_->RendererName() + " (" +
                             window_->RendererReason() + ")");
    if (!rasterCacheNote_.empty()) runtime.DebugLog().Warn(rasterCacheNote_);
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
    if (fontCheckDue_) {
        fontCheckDue_ = false;
        fontCheck_ = std::async(std::launch::async, FindSansSerifFonts);
    }
}

bool SdlBackend::DrawIfChanged(Runtime& runtime) {
    return renderer_->DrawIfChanged(runtime, input_.PressedButton());
}

}  // namespace sb
