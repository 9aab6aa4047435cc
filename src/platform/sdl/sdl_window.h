#pragma once

#include <memory>
#include <string>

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
    /// Whether presenting waits for the display.
    bool HasVsync() const { return vsync_; }
    /// The display's refresh rate, 60 when it does not say.
    int RefreshRate() const;

    /// Writes what has been drawn since the last present as a PNG; call before `Present`.
    bool SavePng(const std::string& path, std::string& error) const;
    void Present();

  private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool videoStarted_ = false;
};

}  // namespace sb
