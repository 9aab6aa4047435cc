#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/runtime.h"

namespace sb {

namespace {

// The mouse is one more pointer; touch devices number their own from zero upwards.
constexpr std::int64_t kMouseDevice = std::numeric_limits<std::int64_t>::min();
// A stick counts as pushed past this share of its travel and as back in the middle below the
// second, so a stick resting near the line does not chatter.
constexpr int kStickPushed = 32767 * 6 / 10;
constexpr int kStickCentred = 32767 * 3 / 10;

bool IsBackKey(const SDL_Keysym& key) {
    return key.scancode == SDL_SCANCODE_ESCAPE || key.scancode == SDL_SCANCODE_AC_BACK ||
           key.sym == SDLK_AC_BACK;
}

/// The virtual button of the on-screen player button under `pixels`, or empty. Like a UI click,
/// only the topmost object that catches the pointer counts, so a panel over a player's button
/// shields it.
std::string TouchButtonAt(const Runtime& runtime, Vec2 pixels) {
    for (const SceneObject* up = runtime.Ui().PointerTargetAt(pixels); up; up = up->Parent())
        if (up->touchButton) return up->touchButton->virtualButton;
    return {};
}

/// The menu key of a keyboard key, if it is one. Held arrows repeat like in any menu; a held
/// Enter does not confirm twice.
std::optional<MenuKey> MenuKeyOf(const SDL_Keysym& key, bool repeat) {
    switch (key.scancode) {
        case SDL_SCANCODE_UP:
            return MenuKey::Up;
        case SDL_SCANCODE_DOWN:
            return MenuKey::Down;
        case SDL_SCANCODE_LEFT:
            return MenuKey::Left;
        case SDL_SCANCODE_RIGHT:
            return MenuKey::Right;
        case SDL_SCANCODE_TAB:
            return (key.mod & KMOD_SHIFT) ? MenuKey::Previous : MenuKey::Next;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
            if (repeat) return std::nullopt;
            return MenuKey::Confirm;
        default:
            return std::nullopt;
    }
}

std::optional<MenuKey> MenuKeyOfPad(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return MenuKey::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return MenuKey::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return MenuKey::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return MenuKey::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

SdlInput::SdlInput(InputConfig config) : config_(std::move(config)) {}

SdlInput::~SdlInput() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller.handle);
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::StartControllers(std::string& error) {
    if (controllersStarted_) return true;
    // Name buttons by where they sit, so the south button is "A" on every make of controller
    // (Nintendo pads label that one B).
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return false;
    }
    controllersStarted_ = true;
    return true;
}

void SdlInput::SetSource(Runtime& runtime, const std::string& button, Source source, bool down) {
    if (button.empty()) return;
    std::set<Source>& sources = held_[button];
    if (down)
        sources.insert(source);
    else
        sources.erase(source);
    runtime.Controls().SetHeld(button, !sources.empty());
}

void SdlInput::PublishKeyNames(Runtime& runtime) const {
    const std::size_t count = std::min(config_.playerButtons.size(), config_.playerKeys.size());
    for (std::size_t k = 0; k < count; ++k)
        runtime.Controls().SetKeyName(
            config_.playerButtons[k],
            SDL_GetKeyName(SDL_GetKeyFromScancode(config_.playerKeys[k])));
}

void SdlInput::ReleaseAll(Runtime& runtime) {
    for (auto& [button, sources] : held_) {
        if (sources.empty()) continue;
        sources.clear();
        runtime.Controls().SetHeld(button, false);
    }
    pointers_.clear();
}

const SceneObject* SdlInput::PressedButton() const {
    for (const auto& [id, pointer] : pointers_)
        if (const SceneObject* object = pointer.pressedButton.Get(); object && pointer.overPressed)
            return object;
    return nullptr;
}

int SdlInput::ControllerSlot(SDL_JoystickID controller) const {
    const auto it = controllers_.find(controller);
    return it == controllers_.end() ? -1 : it->second.slot;
}

Vec2 SdlInput::MousePixels(int x, int y) const {
    return {static_cast<float>(x) * pixelsPerPoint_.x, static_cast<float>(y) * pixelsPerPoint_.y};
}

void SdlInput::PointerDown(Runtime& runtime, PointerId id, Vec2 pixels) {
    runtime.Controls().SetPointer(pixels);
    Pointer& pointer = pointers_[id];
    const SceneObject* button = runtime.Ui().ButtonAt(pixels);
    pointer.pressedButton = button ? button->Handle() : ObjectHandle();
    pointer.overPressed = button != nullptr;
    pointer.touchButton = TouchButtonAt(runtime, pixels);
    SetSource(runtime, pointer.touchButton, {SourceKind::Pointer, id.first, id.second}, true);
}

void SdlInput::PointerMoved(Runtime& runtime, PointerId id, Vec2 pixels) {
    runtime.Controls().SetPointer(pixels);
    const auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    if (const SceneObject* pressed = it->second.pressedButton.Get())
        it->second.overPressed = runtime.Ui().ButtonAt(pixels) == pressed;
    // Sliding off a player's button lets it go; sliding onto another holds that one.
    const std::string now = TouchButtonAt(runtime, pixels);
    if (now == it->second.touchButton) return;
    const Source source{SourceKind::Pointer, id.first, id.second};
    SetSource(runtime, it->second.touchButton, source, false);
    it->second.touchButton = now;
    SetSource(runtime, now, source, true);
}

void SdlInput::PointerUp(Runtime& runtime, PointerId id, Vec2 pixels) {
    runtime.Controls().SetPointer(pixels);
    const auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    SetSource(runtime, it->second.touchButton, {SourceKind::Pointer, id.first, id.second}, false);
    // A click is a press and a release on the same button, so sliding away cancels it.
    const SceneObject* pressed = it->second.pressedButton.Get();
    if (pressed && runtime.Ui().ButtonAt(pixels) == pressed) runtime.Controls().QueueClick(pixels);
    pointers_.erase(it);
}

void SdlInput::ControllerAdded(Runtime& runtime, int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        runtime.DebugLog().Warn(std::string("cannot open a game controller: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    if (controllers_.count(id)) {
        // Already open (SDL announces controllers present at start-up once more).
        SDL_GameControllerClose(handle);
        return;
    }
    // The lowest free player: a controller that comes back after a cable wobble gets its seat
    // back, and the other players keep theirs.
    int slot = -1;
    for (int k = 0; k < static_cast<int>(config_.playerButtons.size()) && slot < 0; ++k) {
        const bool taken = std::any_of(controllers_.begin(), controllers_.end(),
                                       [k](const auto& entry) { return entry.second.slot == k; });
        if (!taken) slot = k;
    }
    controllers_[id] = {handle, slot};
    const char* name = SDL_GameControllerName(handle);
    runtime.DebugLog().Write(
        std::string("controller connected: ") + (name ? name : "unnamed") +
        (slot >= 0 ? " (player " + std::to_string(slot + 1) + ")" : " (no free player)"));
}

void SdlInput::ControllerRemoved(Runtime& runtime, SDL_JoystickID id) {
    const auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    if (it->second.slot >= 0)
        SetSource(runtime, config_.playerButtons[static_cast<std::size_t>(it->second.slot)],
                  {SourceKind::Controller, id, 0}, false);
    SDL_GameControllerClose(it->second.handle);
    runtime.DebugLog().Write("controller disconnected" +
                             (it->second.slot >= 0
                                  ? " (player " + std::to_string(it->second.slot + 1) + ")"
                                  : std::string()));
    controllers_.erase(it);
}

void SdlInput::ControllerButton(Runtime& runtime, SDL_JoystickID id, Uint8 button, bool down) {
    const auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    if (button == SDL_CONTROLLER_BUTTON_BACK) {
        if (down) runtime.Controls().PressBack();
        return;
    }
    if (const std::optional<MenuKey> key = MenuKeyOfPad(button)) {
        if (down) runtime.Controls().PressMenuKey(*key);
        return;
    }
    if (button != SDL_CONTROLLER_BUTTON_A) return;
    // Only a focus the player has seen, and never while the players' buttons are in play.
    if (down && runtime.Ui().Focused() && !runtime.Ui().PlayerButtonReachable())
        runtime.Controls().PressMenuKey(MenuKey::Confirm);
    if (it->second.slot < 0) return;
    SetSource(runtime, config_.playerButtons[static_cast<std::size_t>(it->second.slot)],
              {SourceKind::Controller, id, 0}, down);
}

void SdlInput::ControllerAxis(Runtime& runtime, SDL_JoystickID id, Uint8 axis, Sint16 value) {
    const auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!horizontal && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    int& state = horizontal ? it->second.stickX : it->second.stickY;
    const int magnitude = std::abs(static_cast<int>(value));
    if (magnitude < kStickCentred) {
        state = 0;
        return;
    }
    const int direction = value < 0 ? -1 : 1;
    if (magnitude < kStickPushed || state == direction) return;
    state = direction;
    // The stick's y grows downwards, like the screen's.
    const MenuKey key = horizontal ? (direction < 0 ? MenuKey::Left : MenuKey::Right)
                                   : (direction < 0 ? MenuKey::Up : MenuKey::Down);
    runtime.Controls().PressMenuKey(key);
}

void SdlInput::HandleEvent(const SDL_Event& event, Runtime& runtime) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            if (down)
                if (const std::optional<MenuKey> key =
                        MenuKeyOf(event.key.keysym, event.key.repeat != 0)) {
                    runtime.Controls().PressMenuKey(*key);
                    return;
                }
            if (down && event.key.repeat) return;
            if (IsBackKey(event.key.keysym)) {
                if (down) runtime.Controls().PressBack();
                return;
            }
            const std::size_t players =
                std::min(config_.playerKeys.size(), config_.playerButtons.size());
            for (std::size_t k = 0; k < players; ++k)
                if (event.key.keysym.scancode == config_.playerKeys[k])
                    SetSource(runtime, config_.playerButtons[k],
                              {SourceKind::Key, event.key.keysym.scancode, 0}, down);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; those are handled as fingers.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                PointerDown(runtime, {kMouseDevice, 0},
                            MousePixels(event.button.x, event.button.y));
            else
                PointerUp(runtime, {kMouseDevice, 0}, MousePixels(event.button.x, event.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            PointerMoved(runtime, {kMouseDevice, 0}, MousePixels(event.motion.x, event.motion.y));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Mouse events turned into touches would count the mouse twice.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const Screen& screen = runtime.ScreenSize();
            // Finger positions arrive as fractions of the window.
            const Vec2 pixels{event.tfinger.x * static_cast<float>(screen.width),
                              event.tfinger.y * static_cast<float>(screen.height)};
            const PointerId id{event.tfinger.touchId, event.tfinger.fingerId};
            if (event.type == SDL_FINGERDOWN)
                PointerDown(runtime, id, pixels);
            else if (event.type == SDL_FINGERUP)
                PointerUp(runtime, id, pixels);
            else
                PointerMoved(runtime, id, pixels);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            ControllerAdded(runtime, event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            ControllerRemoved(runtime, event.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ControllerButton(runtime, event.cbutton.which, event.cbutton.button,
                             event.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        case SDL_CONTROLLERAXISMOTION:
            ControllerAxis(runtime, event.caxis.which, event.caxis.axis, event.caxis.value);
            return;
        case SDL_WINDOWEVENT:
            // Keys and fingers let go outside the window are never reported; drop them all.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(runtime);
            return;
        default:
            return;
    }
}

}  // namespace sb
