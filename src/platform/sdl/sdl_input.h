#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "platform/object_handle.h"

namespace sb {

class Runtime;

/// Which devices drive which virtual buttons.
struct InputConfig {
    /// Player k's virtual button, k = 0, 1, 2, 3; the k-th key and the k-th controller press it.
    std::vector<std::string> playerButtons;
    /// Player k's key, by position on the keyboard (so every layout has them far apart).
    std::vector<SDL_Scancode> playerKeys{SDL_SCANCODE_Q, SDL_SCANCODE_P, SDL_SCANCODE_Z,
                                         SDL_SCANCODE_M};
};

/// Turns SDL's keyboard, mouse, touch and game controller events into the runtime's virtual
/// buttons, back key, pointer, UI clicks and menu keys. A virtual button is held while any of
/// its sources is: its key, a finger or the mouse on its on-screen button, or its controller's
/// south button.
///
/// Menu keys: the arrows, a controller's pad or left stick move between buttons, Tab and
/// Shift+Tab go through them in order, Enter or Space confirm. A controller's south button is
/// always its player's button; it confirms too once the pad has shown a focus, except while a
/// player's on-screen button can be pressed, so playing never clicks a menu button by accident.
class SdlInput {
  public:
    explicit SdlInput(InputConfig config);
    /// Closes the controllers it opened.
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Starts SDL's game controller support; controllers already plugged in then arrive as
    /// device events. False with `error` set when the system has none (play goes on without).
    bool StartControllers(std::string& error);

    /// Feeds one event. Mouse positions are converted with the drawable pixels per window point.
    void HandleEvent(const SDL_Event& event, Runtime& runtime);
    void SetPixelsPerPoint(Vec2 scale) { pixelsPerPoint_ = scale; }
    /// Tells the runtime what the current keyboard layout calls each player's key.
    void PublishKeyNames(Runtime& runtime) const;
    /// Lets go of everything held (the window lost focus, or a scene load moved the buttons).
    void ReleaseAll(Runtime& runtime);

    /// The UI button a finger or the mouse went down on and still covers, or null.
    const SceneObject* PressedButton() const;
    /// The player slot (0..3) of a connected controller, -1 for none.
    int ControllerSlot(SDL_JoystickID controller) const;
    /// Controllers open now.
    std::size_t ControllerCount() const { return controllers_.size(); }

  private:
    enum class SourceKind { Key, Pointer, Controller };
    /// A pointer is the mouse or one finger of one touch device.
    using PointerId = std::pair<std::int64_t, std::int64_t>;
    /// One thing that can hold a virtual button down: a key, a pointer or a controller.
    using Source = std::tuple<SourceKind, std::int64_t, std::int64_t>;
    struct Pointer {
        std::string touchButton;
        ObjectHandle pressedButton;
        /// Still over the button it went down on (only then does it look pressed).
        bool overPressed = false;
    };
    struct Controller {
        SDL_GameController* handle = nullptr;
        int slot = -1;
        /// Where the left stick points, -1, 0 or +1 per axis; a move counts once per push.
        int stickX = 0;
        int stickY = 0;
    };

    void SetSource(Runtime& runtime, const std::string& button, Source source, bool down);
    void PointerDown(Runtime& runtime, PointerId id, Vec2 pixels);
    void PointerMoved(Runtime& runtime, PointerId id, Vec2 pixels);
    void PointerUp(Runtime& runtime, PointerId id, Vec2 pixels);
    void ControllerAdded(Runtime& runtime, int deviceIndex);
    void ControllerRemoved(Runtime& runtime, SDL_JoystickID id);
    void ControllerButton(Runtime& runtime, SDL_JoystickID id, Uint8 button, bool down);
    void ControllerAxis(Runtime& runtime, SDL_JoystickID id, Uint8 axis, Sint16 value);
    Vec2 MousePixels(int x, int y) const;

    InputConfig config_;
    Vec2 pixelsPerPoint_{1, 1};
    bool controllersStarted_ = false;
    std::map<std::string, std::set<Source>> held_;
    std::map<PointerId, Pointer> pointers_;
    std::map<SDL_JoystickID, Controller> controllers_;
};

}  // namespace sb
