#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/camera.h"
#include "platform/sdl/font_finder.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"

namespace sb {

class Runtime;
class SceneRenderer;
class SdlRasteriser;

/// Everything the window back end needs to start.
struct BackendConfig {
    WindowConfig window;
    InputConfig input;
    /// The process ends with the back end: the sound device is silenced but not closed (the
    /// system closes it at once; SDL waits about two buffers' time). Never for a back end
    /// opened again in the same process.
    bool leaveSoundDeviceToExit = false;
    /// The font files text is drawn with; unset asks fontconfig (see FindSansSerifFonts). A
    /// build without fontconfig (the browser's) hands its own.
    std::optional<FontFiles> fonts;
    /// Rasterise vector pictures on a thread of their own; without one, every picture is drawn
    /// on the thread that draws frames (see PictureStore).
    bool rasterThread = true;
};

/// The window back end as a whole: window, drawing, text, sound and input devices for one
/// runtime. SDL is started when it opens and stopped when it is destroyed, so detach the
/// runtime (or destroy it) first.
class SdlBackend {
  public:
    /// Finds the fonts, opens the window and its renderer; nullptr with `error` set to a message
    /// for the player when any of them is missing. With `first`, the pictures of its scene at its
    /// screen size are begun before the window opens (see SceneRenderer::Begin).
    static std::unique_ptr<SdlBackend> Open(const BackendConfig& config, std::string& error,
                                            Runtime* first = nullptr);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// Gives `runtime` sound (or one log line and silence), controllers and alpha hit tests on
    /// vector pictures, and sets its screen to the window's drawable size. Logs which renderer
    /// draws and why.
    void Attach(Runtime& runtime);
    /// Takes the sound output back from `runtime`.
    void Detach(Runtime& runtime);

    /// Handles every waiting event: closing the window asks the runtime to quit, F11 toggles
    /// fullscreen, and with `playerInput` keys, pointers and controllers reach the runtime.
    void PumpEvents(Runtime& runtime, bool playerInput);
    /// Makes the runtime's screen the drawable size. A size the runtime was given from outside
    /// since the last call (a script's `screen W H`) is first asked of the window.
    void SyncScreen(Runtime& runtime);
    /// Draws the runtime's current state into the back buffer, whole and complete.
    void Draw(Runtime& runtime);
    /// Draws it only when the picture would differ from the one on screen (the draw lists are
    /// compared, not the pixels); present only after true. A window that lost its picture is
    /// always drawn again.
    bool DrawIfChanged(Runtime& runtime);
    /// Whether the frame to show still waits for its pictures (a new scene's first frame): the
    /// loop then keeps the last frame on screen and lets no game time pass (see
    /// SceneRenderer::Loading).
    bool Loading(Runtime& runtime);
    /// Shows the frame last drawn (only the part that changed, where that is enough).
    void Present();
    /// Writes the back buffer (the frame just drawn, before `Present`) as a PNG.
    bool SaveScreenshot(const std::string& path, std::string& error) const {
        return window_->SavePng(path, error);
    }

    SdlWindow& Window() { return *window_; }
    SdlInput& Input() { return input_; }

  private:
    /// Stops SDL and its libraries when the back end is gone; the first member, so the last
    /// one destroyed.
    struct Session {
        /// The sound device stays open for the process's end (see BackendConfig).
        bool soundLeftOpen = false;
        ~Session();
    };
    explicit SdlBackend(const BackendConfig& config);

    Session session_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRasteriser> rasteriser_;
    std::unique_ptr<SceneRenderer> renderer_;
    SdlInput input_;
    bool leaveSoundDeviceToExit_ = false;
    Screen applied_{0, 0};
};

}  // namespace sb
