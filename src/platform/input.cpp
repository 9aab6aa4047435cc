/*
 * Turns raw reports into steady per-frame answers in two stages. Reports change `raw` and mark
 * edges as they arrive; BeginFrame copies both into the fields that Held, Pressed and Released
 * read, then clears the marks. For a driven button only Drive moves `raw`, while SetHeld keeps
 * `deviceRaw` current so that ReturnAll can restore it.
 */
#include "platform/input.h"

#include <algorithm>

namespace sb {

// The reference holds only until another new button is added, as growing the list may move its
// entries.
Input::ButtonState& Input::Entry(const std::string& button) {
    const auto known = std::find_if(buttons_.begin(), buttons_.end(),
                                    [&](const auto& entry) { return entry.first == button; });
    return known != buttons_.end() ? known->second
                                   : buttons_.emplace_back(button, ButtonState{}).second;
}

void Input::Report(ButtonState& state, bool down) {
    // Only a change of `raw` marks an edge, so a repeated down adds no press. Down then up between
    // two latches leaves both marks set, with held false.
    if (down && !state.raw) state.wentDown = true;
    if (!down && state.raw) state.wentUp = true;
    state.raw = down;
}

void Input::SetHeld(const std::string& button, bool down) {
    ButtonState& state = Entry(button);
    state.deviceRaw = down;
    if (!state.driven) Report(state, down);
}

void Input::TakeOver(const std::string& button) {
    ButtonState& state = Entry(button);
    state.driven = true;
    // Lets go of a button the devices hold, so the next latch reports a release; `deviceRaw` still
    // remembers the hold.
    Report(state, false);
}

void Input::Drive(const std::string& button, bool down) {
    ButtonState& state = Entry(button);
    if (state.driven) Report(state, down);
}

bool Input::TakenOver(std::string_view button) const {
    const ButtonState* state = Find(button);
    return state && state->driven;
}

void Input::ReturnAll() {
    for (auto& [name, state] : buttons_) {
        if (!state.driven) continue;
        state.driven = false;
        // A key still held on the device reads as a new press if the program had left the button
        // up.
        Report(state, state.deviceRaw);
    }
}

void Input::BeginFrame() {
    for (auto& [name, state] : buttons_) {
        state.pressed = state.wentDown;
        state.released = state.wentUp;
        state.held = state.raw;
        state.wentDown = false;
        state.wentUp = false;
    }
    back_ = backRaw_;
    backRaw_ = false;
    clicks_.swap(clicksRaw_);
    clicksRaw_.clear();
    menuKeys_.swap(menuKeysRaw_);
    menuKeysRaw_.clear();
}

void Input::DropKeys() {
    back_ = false;
    menuKeys_.clear();
}

const Input::ButtonState* Input::Find(std::string_view button) const {
    for (const auto& [name, state] : buttons_)
        if (name.size() == button.size() && name == button) return &state;
    return nullptr;
}

bool Input::Held(std::string_view button) const {
    const ButtonState* state = Find(button);
    return state && state->held;
}

bool Input::Pressed(std::string_view button) const {
    const ButtonState* state = Find(button);
    return state && state->pressed;
}

bool Input::Released(std::string_view button) const {
    const ButtonState* state = Find(button);
    return state && state->released;
}

std::string Input::KeyName(const std::string& button) const {
    const auto it = keyNames_.find(button);
    return it == keyNames_.end() ? std::string() : it->second;
}

}  // namespace sb
