#pragma once

#include <SDL_rect.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/geometry.h"

struct SDL_Window;
struct SDL_Renderer;

namespace sb {

/// How the window opens.
struct WindowConfig {
    std::string title = "Spin Brawl";
    /// Size in window points (pixels on a screen without HiDPI scaling).
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Wait for the display on every present; off to run as fast as possible.
    bool vsync = true;
    /// SDL render driver by name ("software", "opengl", ...); one that is missing or fails is
    /// an error. Empty: SDL_RENDER_DRIVER if set, else the accelerated renderer unless it is a
    /// software rasteriser in disguise, then SDL's own software renderer.
    std::string renderer;
};

/// The game's window and its renderer. Opening starts SDL's video; closing stops it again.
class SdlWindow {
  public:
    /// Opens a resizable window with a renderer, or returns nullptr with `error` saying why in
    /// words fit for the player ("cannot open a window: ..." or "no usable renderer: ...").
    static std::unique_ptr<SdlWindow> Open(const WindowConfig& config, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }

    /// The size drawing happens at, in pixels (larger than the window size on HiDPI screens).
    Screen DrawableSize() const;
    /// Drawable pixels per window point, per axis; mouse positions arrive in points.
    Vec2 PixelsPerPoint() const;
    /// Asks for a drawable size in pixels; the window system may give another.
    void RequestDrawableSize(int width, int height);
    void ToggleFullscreen();
    bool Fullscreen() const;
    /// Minimised or hidden: nothing drawn would be seen.
    bool Hidden() const;
    /// The render driver in use ("software", "opengl", ...).
    const std::string& RendererName() const { return rendererName_; }
    /// Why that one, in words for the log.
    const std::string& RendererReason() const { return rendererReason_; }
    /// The display's refresh rate, 60 when it does not say.
    int RefreshRate() const;

    /// Writes what has been drawn since the last present as a PNG; call before `Present`.
    bool SavePng(const std::string& path, std::string& error) const;
    /// Shows what was drawn; with `area`, only those rectangles changed since the last present
    /// (the software renderer then sends the window system only them).
    void Present(const std::vector<SDL_Rect>* area = nullptr);

  private:
    SdlWindow() = default;
    /// Creates the renderer `config` asks for; false with `error` set when there is none.
    bool CreateRenderer(const WindowConfig& config, std::string& error);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    std::string rendererName_;
    std::string rendererReason_;
};

}  // namespace sb
