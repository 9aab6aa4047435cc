#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sb {

namespace {

constexpr int kDefaultRefreshRate = 60;

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowConfig& config, std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->videoStarted_ = true;
    // Without a display SDL falls back to a window nobody can see; a game played blind would
    // run until killed. Those drivers serve only when asked for by name (tests, screenshots).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && (!requested || !*requested)) {
        error =
            "cannot open a window: no display found (is DISPLAY or WAYLAND_DISPLAY set? "
            "SDL_VIDEODRIVER=dummy runs without one)";
        return nullptr;
    }
    // Nobody touches the keyboard or mouse while four people play with controllers.
    SDL_DisableScreenSaver();

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, config.width), std::max(1, config.height), flags);
    if (!window->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->window_, 160, 120);

    const Uint32 accelerated = static_cast<Uint32>(SDL_RENDERER_ACCELERATED) |
                               (config.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    window->renderer_ = SDL_CreateRenderer(window->window_, -1, accelerated);
    if (!window->renderer_)
        window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!window->renderer_) {
        error = std::string("no usable renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(window->renderer_, &info) == 0)
        window->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(window->renderer_, SDL_BLENDMODE_BLEND);
    return window;
}

SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Screen SdlWindow::DrawableSize() const {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
        SDL_GetWindowSize(window_, &width, &height);
    return {std::max(1, width), std::max(1, height)};
}

Vec2 SdlWindow::PixelsPerPoint() const {
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    const Screen pixels = DrawableSize();
    if (pointsWide <= 0 || pointsHigh <= 0) return {1, 1};
    return {static_cast<float>(pixels.width) / static_cast<float>(pointsWide),
            static_cast<float>(pixels.height) / static_cast<float>(pointsHigh)};
}

void SdlWindow::RequestDrawableSize(int width, int height) {
    const Vec2 scale = PixelsPerPoint();
    SDL_SetWindowSize(window_, std::max(1, static_cast<int>(std::lround(width / scale.x))),
                      std::max(1, static_cast<int>(std::lround(height / scale.y))));
}

bool SdlWindow::Fullscreen() const {
    return (SDL_GetWindowFlags(window_) &
            (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::ToggleFullscreen() {
    SDL_SetWindowFullscreen(window_,
                            Fullscreen() ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return kDefaultRefreshRate;
}

bool SdlWindow::SavePng(const std::string& path, std::string& error) const {
    const Screen size = DrawableSize();
    // Opaque pixels: whatever blending left in the back buffer's alpha is not part of the picture.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    bool saved = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels,
                                      surface->pitch) == 0;
    if (!saved)
        error = SDL_GetError();
    else if (IMG_SavePNG(surface, path.c_str()) != 0) {
        error = IMG_GetError();
        saved = false;
    }
    SDL_FreeSurface(surface);
    return saved;
}

void SdlWindow::Present() {
    SDL_RenderPresent(renderer_);
}

}  // namespace sb
