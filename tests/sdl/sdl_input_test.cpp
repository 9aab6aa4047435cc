/*
 * Feeds SDL events into one SdlInput and checks, frame by frame, the answers the runtime gives for
 * four players' buttons, the Back button, UI clicks and menu keys. Keyboard, touch and mouse
 * events are built by hand and handed straight to the input, while virtual controllers go through
 * SDL's own queue, which Pump() empties. Step() then runs a frame, and after it States() and
 * MenuKeyLetters() show what the events did, so the order is events, Step, check. Keys, fingers
 * and controller buttons stay down across frames until a test lets them go.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/sdl/sdl_input.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

const std::vector<std::string> kButtons{"Jump", "Jump2", "Jump3", "Jump4"};

/// Four on-screen player buttons, one in each corner of a 1920 x 1080 screen, and a UI button
/// in the middle; events go through one SdlInput.
class SdlInputTest : public test::SceneFixture {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(input.StartControllers(error)) << error;
        Build([this](Runtime& game) {
            // Each corner serves as both anchors and the pivot, so a pad lies wholly on the
            // screen: Pad4 with corner {1, 1} covers x 1520 to 1920 and y 680 to 1080, and kPad4
            // is its centre.
            const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            for (int k = 0; k < 4; ++k) {
                SceneObject& pad = game.CreateObject("Pad" + std::to_string(k + 1));
                pad.ui = UiRect{corners[k], corners[k], corners[k], {}, {400, 400}};
                pad.image = Image{};
                pad.touchButton = TouchButton{kButtons[static_cast<std::size_t>(k)]};
            }
            SceneObject& play = game.CreateObject("Play");
            play.ui = UiRect{};
            play.ui->size = {300, 200};
            play.image = Image{};
            play.button = Button{[this] { ++clicks; }};
        });
    }
    void TearDown() override {
        for (const SDL_JoystickID id : virtualPads) DetachPad(id);
    }

    void Key(SDL_Scancode code, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        event.key.keysym.mod = mod;
        event.key.repeat = repeat ? 1 : 0;
        input.HandleEvent(event, runtime);
    }
    void Finger(Uint32 type, SDL_FingerID finger, Vec2 pixels) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 7;
        event.tfinger.fingerId = finger;
        // SDL gives touch positions as fractions of the window, so kPad2's x of 1720 becomes about
        // 0.896. Mouse events carry whole pixels instead.
        event.tfinger.x = pixels.x / 1920;
        event.tfinger.y = pixels.y / 1080;
        input.HandleEvent(event, runtime);
    }
    void Mouse(Uint32 type, Vec2 pixels) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<Sint32>(pixels.x);
            event.motion.y = static_cast<Sint32>(pixels.y);
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<Sint32>(pixels.x);
            event.button.y = static_cast<Sint32>(pixels.y);
        }
        input.HandleEvent(event, runtime);
    }
    void Window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        input.HandleEvent(event, runtime);
    }

    /// Plugs in a virtual game controller and delivers SDL's events about it.
    SDL_JoystickID AttachPad() {
        // Six axes cover two sticks and two triggers. The buttons are laid out in the order of
        // SDL_GameControllerButton, which lets PadButton pass the enum value as the joystick's
        // button index.
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                     SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(device, 0) << SDL_GetError();
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        virtualPads.push_back(id);
        Pump();
        return id;
    }
    void DetachPad(SDL_JoystickID id) {
        // SDL_JoystickDetachVirtual takes a device index. Indices shift as pads come and go, so
        // the pad is looked up by its instance id, which does not change.
        for (int device = 0; device < SDL_NumJoysticks(); ++device)
            if (SDL_JoystickGetDeviceInstanceID(device) == id) SDL_JoystickDetachVirtual(device);
        std::erase(virtualPads, id);
        Pump();
    }
    void PadButton(SDL_JoystickID id, SDL_GameControllerButton button, bool down) {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(id);
        // A failure returns from this helper alone; the calling test goes on.
        ASSERT_NE(pad, nullptr) << "the input opened the controller";
        SDL_JoystickSetVirtualButton(SDL_GameControllerGetJoystick(pad), button, down ? 1 : 0);
        // A virtual pad's state turns into events when SDL next updates its joysticks, which
        // polling does. Without a poll after each change, a press and a release in a row would
        // leave no trace.
        Pump();
    }
    void PadStick(SDL_JoystickID id, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(id);
        ASSERT_NE(pad, nullptr);
        SDL_JoystickSetVirtualAxis(SDL_GameControllerGetJoystick(pad), axis, value);
        Pump();
    }
    void Pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) input.HandleEvent(event, runtime);
    }

    /// Each button's answers this frame as letters: H held, P pressed, R released.
    std::string States() {
        std::string all;
        for (const std::string& button : kButtons) {
            const Input& controls = runtime.Controls();
            // The three answers are independent: a button pressed and let go between two frames is
            // no longer held yet gives PR, and one at rest gives a dash.
            std::string one;
            if (controls.Held(button)) one += 'H';
            if (controls.Pressed(button)) one += 'P';
            if (controls.Released(button)) one += 'R';
            if (!all.empty()) all += ' ';
            all += one.empty() ? std::string("-") : one;
        }
        return all;
    }

    SdlInput input{InputConfig{kButtons}};
    std::vector<SDL_JoystickID> virtualPads;
    int clicks = 0;
    static constexpr Vec2 kPad1{200, 200};
    static constexpr Vec2 kPad2{1720, 200};
    static constexpr Vec2 kPad4{1720, 880};
    static constexpr Vec2 kMiddle{960, 540};
};

TEST_F(SdlInputTest, KeysFingersMouseAndControllersDriveFourPlayersAtOnce) {
    // Three controllers: the third one is player 3's.
    const SDL_JoystickID pads[3] = {AttachPad(), AttachPad(), AttachPad()};
    // Slots count from 0, so the third controller has slot 2 and presses Jump3.
    ASSERT_EQ(input.ControllerSlot(pads[2]), 2);

    struct FrameCase {
        std::function<void()> events;
        const char* expected;  // Jump Jump2 Jump3 Jump4
    };
    // The rows share one running state, so they cannot be reordered or removed alone: finger 1
    // goes down in frame 1 and comes up in frame 7.
    const std::vector<FrameCase> frames = {
        {[&] {
             Key(SDL_SCANCODE_Q, true);
             Finger(SDL_FINGERDOWN, 1, kPad2);
             PadButton(pads[2], SDL_CONTROLLER_BUTTON_A, true);
             Mouse(SDL_MOUSEBUTTONDOWN, kPad4);
         },
         "HP HP HP HP"},
        {[] {}, "H H H H"},
        {[&] {
             // Player 1's controller takes over from the key: no new press, no release.
             PadButton(pads[0], SDL_CONTROLLER_BUTTON_A, true);
             // Jump has two sources by now and stays held while one of them is down, so this key
             // up gives H without R.
             Key(SDL_SCANCODE_Q, false);
             Finger(SDL_FINGERMOTION, 1, kMiddle);  // slides off the button
             PadButton(pads[2], SDL_CONTROLLER_BUTTON_A, false);
         },
         "H R R H"},
        {[&] {
             // Q went up a frame ago, so this was the last source holding Jump and the release
             // shows now.
             PadButton(pads[0], SDL_CONTROLLER_BUTTON_A, false);
             // Both events arrive before the next Step, so the press must be remembered for the
             // frame although the finger is gone: PR, without H.
             Finger(SDL_FINGERDOWN, 2, kPad2);  // a tap between two frames
             Finger(SDL_FINGERUP, 2, kPad2);
             Key(SDL_SCANCODE_Z, true);
             Mouse(SDL_MOUSEBUTTONUP, kPad4);
         },
         "R PR HP R"},
        {[&] {
             Key(SDL_SCANCODE_Z, true, true);     // key repeat is not a new press
             Finger(SDL_FINGERMOTION, 1, kPad4);  // the first finger, still down, slides onto Pad4
             Key(SDL_SCANCODE_M, true);
         },
         "- - H HP"},
        {[&] { Window(SDL_WINDOWEVENT_FOCUS_LOST); }, "- - R R"},
        {[&] {
             Key(SDL_SCANCODE_Z, false);  // the key up after the focus came back changes nothing
             Key(SDL_SCANCODE_M, false);
             Finger(SDL_FINGERUP, 1, kPad4);
         },
         "- - - -"},
    };
    int frame = 1;
    for (const FrameCase& c : frames) {
        c.events();
        Step();
        EXPECT_EQ(States(), c.expected) << "frame " << frame;
        ++frame;
    }
}

TEST_F(SdlInputTest, ControllersKeepTheirPlayersAcrossHotPlug) {
    const SDL_JoystickID first = AttachPad();
    const SDL_JoystickID second = AttachPad();
    EXPECT_EQ(input.ControllerSlot(first), 0);
    EXPECT_EQ(input.ControllerSlot(second), 1);

    PadButton(first, SDL_CONTROLLER_BUTTON_A, true);
    PadButton(second, SDL_CONTROLLER_BUTTON_A, true);
    Step();
    EXPECT_EQ(States(), "HP HP - -");

    DetachPad(first);  // unplugged while held: player 1's button lets go
    Step();
    EXPECT_EQ(States(), "R H - -");
    EXPECT_EQ(input.ControllerCount(), 1u);

    const SDL_JoystickID third = AttachPad();
    EXPECT_EQ(input.ControllerSlot(third), 0) << "a new controller takes the free seat";
    EXPECT_EQ(input.ControllerSlot(second), 1) << "the others keep theirs";
    PadButton(third, SDL_CONTROLLER_BUTTON_A, true);
    PadButton(second, SDL_CONTROLLER_BUTTON_B, true);  // only the south button plays
    Step();
    EXPECT_EQ(States(), "HP H - -");
}

TEST_F(SdlInputTest, BackComesFromEscapeTheBackKeyAndTheControllersBack) {
    const SDL_JoystickID pad = AttachPad();
    const std::vector<std::pair<const char*, std::function<void()>>> sources = {
        {"Escape", [&] { Key(SDL_SCANCODE_ESCAPE, true); }},
        {"AC_Back", [&] { Key(SDL_SCANCODE_AC_BACK, true); }},
        {"controller Back", [&] { PadButton(pad, SDL_CONTROLLER_BUTTON_BACK, true); }},
    };
    for (const auto& [name, press] : sources) {
        press();
        Step();
        EXPECT_TRUE(runtime.Controls().BackPressed()) << name;
        EXPECT_EQ(States(), "- - - -") << name << " moves no player";
        // With no new events the answer must be gone after one more frame, although the key or
        // button is still down.
        Step();
        EXPECT_FALSE(runtime.Controls().BackPressed()) << name << " counts once";
    }
    Key(SDL_SCANCODE_ESCAPE, true, true);
    Step();
    EXPECT_FALSE(runtime.Controls().BackPressed()) << "a held Escape does not repeat";
}

TEST_F(SdlInputTest, UiButtonsClickOnReleaseOverTheSameButton) {
    Mouse(SDL_MOUSEBUTTONDOWN, kMiddle);
    Step();
    EXPECT_EQ(clicks, 0) << "pressing is not yet a click";
    EXPECT_EQ(input.PressedButton(), runtime.FindByName("Play"));
    // Play is 300 wide around x 960 and spans 810 to 1110, so letting go at 980 is still over it;
    // the pointer need not stay on the exact spot.
    Mouse(SDL_MOUSEBUTTONUP, {kMiddle.x + 20, kMiddle.y});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(runtime.Ui().SelectedObject(), runtime.FindByName("Play"));
    EXPECT_EQ(runtime.Controls().Pointer().x, kMiddle.x + 20);

    Finger(SDL_FINGERDOWN, 3, kMiddle);
    Finger(SDL_FINGERMOTION, 3, kPad1);
    // No Step is needed for this check: PressedButton() follows the events themselves, while
    // clicks are counted after a frame has run.
    EXPECT_EQ(input.PressedButton(), nullptr) << "no longer looks pressed once slid off";
    Finger(SDL_FINGERUP, 3, kPad1);  // slid away: cancelled
    Step();
    EXPECT_EQ(clicks, 1);
    Finger(SDL_FINGERDOWN, 3, kMiddle);
    Finger(SDL_FINGERUP, 3, kMiddle);
    Step();
    EXPECT_EQ(clicks, 2) << "a tap clicks";
    EXPECT_EQ(States(), "- - - -");
}

TEST_F(SdlInputTest, APanelOverAPlayersButtonShieldsIt) {
    SceneObject& panel = runtime.CreateObject("ResultPanel");
    // Anchors at two opposite corners with no added size stretch the panel over the whole screen,
    // so it lies on all four pads.
    panel.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};
    panel.image = Image{};
    Finger(SDL_FINGERDOWN, 1, kPad1);
    Step();
    EXPECT_EQ(States(), "- - - -");
    // The first touch has to end before the panel changes, so that the next finger down is a fresh
    // press.
    Finger(SDL_FINGERUP, 1, kPad1);
    panel.image->catchesClicks = false;  // a decoration lets touches through
    Finger(SDL_FINGERDOWN, 1, kPad1);
    Step();
    EXPECT_EQ(States(), "HP - - -");
}

/// The menu keys of this frame as letters: U D L R up, down, left, right, N next, B previous
/// (back a step), C confirm.
std::string MenuKeyLetters(const Input& controls) {
    std::string letters;
    // The letters are picked by the enum's value, so their order has to match MenuKey: 0 gives U
    // and 6 gives C. A new key needs its letter here, since value 7 would append the literal's
    // closing zero.
    for (const MenuKey key : controls.MenuKeys()) letters += "UDLRNBC"[static_cast<int>(key)];
    return letters;
}

TEST_F(SdlInputTest, KeysAndControllersWorkTheMenu) {
    const SDL_JoystickID pad = AttachPad();
    struct FrameCase {
        const char* what;
        std::function<void()> events;
        const char* keys;
    };
    const std::vector<FrameCase> frames = {
        {"arrows, held ones repeating",
         [&] {
             // Unlike a player's button, the arrows take repeats: down plus its repeat gives DD.
             Key(SDL_SCANCODE_DOWN, true);
             Key(SDL_SCANCODE_DOWN, true, true);
             Key(SDL_SCANCODE_UP, true);
             Key(SDL_SCANCODE_LEFT, true);
             Key(SDL_SCANCODE_RIGHT, true);
         },
         "DDULR"},
        {"Tab, Shift+Tab, Enter, keypad Enter and Space; a held Enter confirms once",
         [&] {
             Key(SDL_SCANCODE_TAB, true);
             Key(SDL_SCANCODE_TAB, true, false, KMOD_LSHIFT);
             Key(SDL_SCANCODE_RETURN, true);
             Key(SDL_SCANCODE_RETURN, true, true);
             Key(SDL_SCANCODE_KP_ENTER, true);
             Key(SDL_SCANCODE_SPACE, true);
         },
         "NBCCC"},
        {"the pad's cross",
         [&] {
             PadButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
             PadButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, false);
             PadButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
         },
         "UR"},
        {"the stick counts once per push, and not while it rests half way",
         [&] {
             // Positive y is down. The first 30000 gives D; 32000 is the same push, and 15000 is
             // not far enough back to end it, so the second 30000 adds nothing. Back at 0 the push
             // is over, and x at -30000 gives L.
             PadStick(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
             PadStick(pad, SDL_CONTROLLER_AXIS_LEFTY, 32000);
             PadStick(pad, SDL_CONTROLLER_AXIS_LEFTY, 15000);
             PadStick(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
             PadStick(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
             PadStick(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000);
         },
         "DL"},
        {"the south button is player 1's while the players' buttons can be pressed",
         [&] { PadButton(pad, SDL_CONTROLLER_BUTTON_A, true); }, ""},
    };
    for (const FrameCase& c : frames) {
        c.events();
        Step();
        EXPECT_EQ(MenuKeyLetters(runtime.Controls()), c.keys) << c.what;
        // The what pointers are compared by address, which works because c is an element of frames
        // itself: the last row alone expects player 1's press.
        EXPECT_EQ(States(), c.what == frames.back().what ? "HP - - -" : "- - - -") << c.what;
    }
    EXPECT_EQ(clicks, 3) << "the arrows focused Play; each confirm then clicked it";

    // A result panel over the players' buttons: the focus moves to its button, and now the
    // south button confirms as well, still pressing player 1's button too.
    SceneObject& panel = runtime.CreateObject("OverPanel");
    panel.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};
    panel.image = Image{};
    int replays = 0;
    // Replay sits in the middle of its parent, right over Play, so from here on a click at kMiddle
    // reaches Replay.
    SceneObject& replay = runtime.CreateObject("Replay", &panel);
    replay.ui = UiRect{};
    replay.image = Image{};
    replay.button = Button{[&replays] { ++replays; }};
    // A is still down from the last row; it must be let go, and a frame run, before it can give a
    // new press.
    PadButton(pad, SDL_CONTROLLER_BUTTON_A, false);
    Step();
    PadButton(pad, SDL_CONTROLLER_BUTTON_A, true);
    Step();
    EXPECT_EQ(MenuKeyLetters(runtime.Controls()), "C");
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(States(), "HP - - -");

    // Once the mouse has clicked, nothing is focused: the south button waits for the pad first,
    // so a player's button never clicks an unseen menu button.
    Mouse(SDL_MOUSEBUTTONDOWN, kMiddle);
    Mouse(SDL_MOUSEBUTTONUP, kMiddle);
    // Let go here so that the A after the next Step is a new press: replays then stays at 2
    // because no confirm is sent, not because A was still held.
    PadButton(pad, SDL_CONTROLLER_BUTTON_A, false);
    Step();
    EXPECT_EQ(replays, 2);
    PadButton(pad, SDL_CONTROLLER_BUTTON_A, true);
    Step();
    EXPECT_EQ(MenuKeyLetters(runtime.Controls()), "");
    EXPECT_EQ(replays, 2);
}

}  // namespace
}  // namespace sb
