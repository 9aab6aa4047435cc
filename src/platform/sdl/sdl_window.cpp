#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace sb {

namespace {

constexpr int kDefaultRefreshRate = 60;
constexpr const char* kSoftware = "software";
// What Mesa calls its rasterisers that run on the processor. An OpenGL renderer on one of them
// costs several times the memory and start-up of SDL's software renderer, and draws no faster.
constexpr const char* kSoftwareRasterisers[] = {"llvmpipe", "softpipe", "Software Rasterizer"};

std::vector<std::string> DriverNames() {
    std::vector<std::string> names;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name) names.emplace_back(info.name);
    }
    return names;
}

/// The index SDL gives the driver called `name` (any case), -1 when it has none.
int DriverIndex(const std::string& name) {
    const std::vector<std::string> names = DriverNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SDL_strcasecmp(names[i].c_str(), name.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

std::string DriverName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
}

/// GL_RENDERER of an OpenGL renderer's context, empty for any other renderer.
std::string GlDevice(SDL_Renderer* renderer) {
    if (DriverName(renderer).rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return "";
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool SoftwareRasteriser(const std::string& device) {
    for (const char* name : kSoftwareRasterisers)
        if (device.find(name) != std::string::npos) return true;
    return false;
}

/// Why OpenGL on this window's display can only be a software rasteriser, told without loading
/// OpenGL: on llvmpipe that alone costs tens of megabytes that never come back, and most of the
/// start-up time. Empty when the display does not tell; then the GL renderer string has to.
std::string SoftwareOnlyDisplay(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return "";
    // Hardware OpenGL on X needs the server's help: DRI3 or DRI2 for Mesa's drivers, NV-GLX for
    // NVIDIA's. Without any of them (Xvfb, VNC servers, most remote desktops) Mesa draws alone.
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return "";
    }
    return "the X server offers no direct rendering (no DRI3, DRI2 or NV-GLX), so OpenGL would "
           "run on a software rasteriser";
#else
    (void)window;
    return "";
#endif
}

std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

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

    if (!window->CreateRenderer(config, error)) return nullptr;
    SDL_SetRenderDrawBlendMode(window->renderer_, SDL_BLENDMODE_BLEND);
    return window;
}

bool SdlWindow::CreateRenderer(const WindowConfig& config, std::string& error) {
    // SDL would put the software renderer's window surface on an OpenGL texture, loading the
    // very rasteriser the software renderer is there to avoid; straight to the window system
    // costs less. SDL_FRAMEBUFFER_ACCELERATION still overrides this.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const Uint32 vsync = config.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u;
    if (!config.renderer.empty()) {
        const int index = DriverIndex(config.renderer);
        if (index < 0) {
            error = "no usable renderer: no renderer named '" + config.renderer +
                    "' (this machine has: " + Join(DriverNames()) + ")";
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, index, vsync);
        if (!renderer_) {
            error =
                "no usable renderer: the " + config.renderer + " renderer fails: " + SDL_GetError();
            return false;
        }
        rendererName_ = DriverName(renderer_);
        rendererReason_ = "chosen by hand";
        return true;
    }

    // The variable may be set for the whole desktop, so one that names nothing usable here
    // falls back to the automatic choice, as SDL itself would, and the log says so.
    std::string note;
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (hint && *hint) {
        const int index = DriverIndex(hint);
        if (index >= 0) renderer_ = SDL_CreateRenderer(window_, index, vsync);
        if (renderer_) {
            rendererName_ = DriverName(renderer_);
            rendererReason_ = "chosen by SDL_RENDER_DRIVER";
            return true;
        }
        note = "SDL_RENDER_DRIVER asks for '" + std::string(hint) +
               (index < 0 ? "', which this machine does not have; "
                          : "', which fails (" + std::string(SDL_GetError()) + "); ");
    }

    const Uint32 accelerated = static_cast<Uint32>(SDL_RENDERER_ACCELERATED) | vsync;
    std::string why = SoftwareOnlyDisplay(window_);
    if (why.empty()) {
        renderer_ = SDL_CreateRenderer(window_, -1, accelerated);
        const std::string device = renderer_ ? GlDevice(renderer_) : "";
        if (!renderer_) {
            why = std::string("no accelerated renderer: ") + SDL_GetError();
        } else if (SoftwareRasteriser(device)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            why = "OpenGL here runs on " + device + ", a software rasteriser";
        } else {
            rendererName_ = DriverName(renderer_);
            rendererReason_ = note + (device.empty() ? "accelerated" : "accelerated, on " + device);
            return true;
        }
    }
    renderer_ = SDL_CreateRenderer(window_, DriverIndex(kSoftware), vsync);
    if (!renderer_) {
        // A slow picture still beats none.
        why = std::string("the software renderer fails: ") + SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, accelerated);
    }
    if (!renderer_) {
        error = std::string("no usable renderer: ") + SDL_GetError();
        return false;
    }
    rendererName_ = DriverName(renderer_);
    rendererReason_ = note + why;
    return true;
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

bool SdlWindow::Hidden() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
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

void SdlWindow::Present(const std::vector<SDL_Rect>* area) {
    // SDL's software renderer draws straight into the window's surface, so sending the window
    // system part of it is a complete present.
    if (area && rendererName_ == kSoftware) {
        SDL_RenderFlush(renderer_);
        if (area->empty() || SDL_UpdateWindowSurfaceRects(window_, area->data(),
                                                          static_cast<int>(area->size())) == 0)
            return;
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace sb
