#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/geometry.h"

namespace sb {

/// A key that works the menus: moving between buttons by direction or in reading order
/// (Next, Previous), or confirming the selected button.
enum class MenuKey { Up, Down, Left, Right, Next, Previous, Confirm };

/// Virtual buttons by name, the back key, the menu keys and the pointer. Back ends and scripts
/// report raw changes at any time; `BeginFrame` latches them, so every behaviour of one frame sees
/// the same answers.
class Input {
  public:
    /// Raw state of a virtual button, from a key, a finger, the mouse or a controller. A button
    /// that goes down and up again between two frames still reads as pressed and released.
    void SetHeld(const std::string& button, bool down);
    /// The back key went down (Escape, the Android back key, a controller's Back).
    void PressBack() { backRaw_ = true; }
    /// Pointer position in screen pixels, origin top-left, y down.
    void SetPointer(Vec2 pixels) { pointer_ = pixels; }
    /// A click or tap on the UI at `pixels`; resolved by the runtime at the start of the frame.
    void QueueClick(Vec2 pixels) { clicksRaw_.push_back(pixels); }
    /// A menu key went down (arrows, Tab, Enter, a controller's pad); the UI layer acts on it.
    void PressMenuKey(MenuKey key) { menuKeysRaw_.push_back(key); }

    /// Called once per frame by the runtime, before any behaviour runs.
    void BeginFrame();

    /// Held down in this frame. Unknown names read as never touched.
    bool Held(std::string_view button) const;
    /// Went down in this frame.
    bool Pressed(std::string_view button) const;
    /// Went up in this frame.
    bool Released(std::string_view button) const;
    bool BackPressed() const { return back_; }
    Vec2 Pointer() const { return pointer_; }
    /// Clicks latched for this frame, in the order they happened.
    const std::vector<Vec2>& Clicks() const { return clicks_; }
    /// Menu keys latched for this frame, in the order they were pressed.
    const std::vector<MenuKey>& MenuKeys() const { return menuKeys_; }
    /// Forgets this frame's back key and menu keys; for a screen that takes every key (a
    /// loading screen), called before any behaviour reads them.
    void DropKeys();

    /// Hands `button` to a program that plays it (a computer hero): from now on only `Drive`
    /// moves it, and what keys, fingers, controllers and scripts report for it is set aside. It
    /// reads as up from the next frame until driven. Lasts until `ReturnAll`.
    void TakeOver(const std::string& button);
    /// The program's report for a button it took over, like SetHeld; ignored for any other.
    void Drive(const std::string& button, bool down);
    /// Whether a program drives `button`.
    bool TakenOver(std::string_view button) const;
    /// Gives every button taken over back to its devices, as they hold it now (a scene ends).
    void ReturnAll();

    /// The name players read on the key that presses `button`, as the current keyboard layout
    /// labels it ("Q" on QWERTY, "A" on AZERTY). Set by the window back end; empty until then.
    void SetKeyName(const std::string& button, std::string name) { keyNames_[button] = name; }
    std::string KeyName(const std::string& button) const;

  private:
    struct ButtonState {
        bool raw = false;
        /// What the devices report, kept aside while a program drives the button.
        bool deviceRaw = false;
        bool driven = false;
        bool wentDown = false;  // since the last latch
        bool wentUp = false;
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    const ButtonState* Find(std::string_view button) const;
    ButtonState& Entry(const std::string& button);
    static void Report(ButtonState& state, bool down);

    /// A handful of buttons, asked for several times a frame each: a short list read in order
    /// beats a tree of string comparisons. In the order first reported.
    std::vector<std::pair<std::string, ButtonState>> buttons_;
    bool backRaw_ = false;
    bool back_ = false;
    Vec2 pointer_;
    std::vector<Vec2> clicksRaw_;
    std::vector<Vec2> clicks_;
    std::vector<MenuKey> menuKeysRaw_;
    std::vector<MenuKey> menuKeys_;
    std::map<std::string, std::string> keyNames_;
};

}  // namespace sb
