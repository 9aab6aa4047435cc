/*
 * Checks how reports from devices and programs become button states, and how clicks find their way
 * to UI buttons. Input gathers reports between frames and BeginFrame latches them, so the tests
 * report first, begin a frame and only then read. The Clicks tests queue screen positions or call
 * the UI directly, and a Step delivers the queued clicks to the button callbacks, which note their
 * names in a list.
 */
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/runtime.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

TEST(Input, LatchesOncePerFrame) {
    Input input;
    struct Expect {
        const char* change;  // before the frame: "down", "up", "tap" (down and up) or ""
        bool held, pressed, released;
    };
    // The rows run on one Input, so each starts from the state the row before it left. The tap
    // ends with the button up but still shows both edges, and the second "down" in a row is no new
    // press.
    const Expect frames[] = {
        {"", false, false, false},   {"down", true, true, false},  {"", true, false, false},
        {"up", false, false, true},  {"", false, false, false},    {"tap", false, true, true},
        {"down", true, true, false}, {"down", true, false, false},
    };
    int frame = 0;
    for (const Expect& e : frames) {
        const std::string change = e.change;
        if (change == "down" || change == "tap") input.SetHeld("Jump", true);
        if (change == "up" || change == "tap") input.SetHeld("Jump", false);
        input.BeginFrame();
        EXPECT_EQ(input.Held("Jump"), e.held) << "frame " << frame;
        EXPECT_EQ(input.Pressed("Jump"), e.pressed) << "frame " << frame;
        EXPECT_EQ(input.Released("Jump"), e.released) << "frame " << frame;
        EXPECT_FALSE(input.Held("Jump2")) << "one button never moves another";
        ++frame;
    }
    EXPECT_FALSE(input.Pressed("NoSuchButton"));
    input.PressBack();
    input.BeginFrame();
    EXPECT_TRUE(input.BackPressed());
    // Nothing reports the back button as let go; its press lasts for one frame by itself.
    input.BeginFrame();
    EXPECT_FALSE(input.BackPressed());
}

TEST(Input, AButtonTakenOverAnswersOnlyToItsProgramUntilReturned) {
    Input input;
    input.SetHeld("Jump2", true);  // a finger already on it
    input.BeginFrame();
    // Taking over a held button lets it go, and the next frame reports that as a release.
    input.TakeOver("Jump2");
    input.BeginFrame();
    EXPECT_TRUE(input.TakenOver("Jump2"));
    EXPECT_FALSE(input.Held("Jump2")) << "taken over, it starts up";
    EXPECT_TRUE(input.Released("Jump2"));

    // Devices are set aside; the program's reports latch like any other.
    input.SetHeld("Jump2", false);
    // Ignored for now but still remembered: the device's last report is "down", which the check
    // after ReturnAll relies on.
    input.SetHeld("Jump2", true);
    input.BeginFrame();
    EXPECT_FALSE(input.Pressed("Jump2"));
    input.Drive("Jump2", true);
    input.BeginFrame();
    EXPECT_TRUE(input.Pressed("Jump2"));
    EXPECT_TRUE(input.Held("Jump2"));
    input.Drive("Jump2", false);
    input.Drive("Jump2", true);
    input.BeginFrame();
    EXPECT_TRUE(input.Pressed("Jump2") && input.Released("Jump2")) << "a tap between frames";

    // A program cannot reach a button it did not take, and others keep their devices.
    input.Drive("Jump3", true);
    input.SetHeld("Jump", true);
    input.BeginFrame();
    EXPECT_FALSE(input.Held("Jump3"));
    EXPECT_TRUE(input.Held("Jump"));

    // Given back, the button reads as its devices hold it now: the finger is still down.
    input.Drive("Jump2", false);
    input.ReturnAll();
    input.BeginFrame();
    EXPECT_FALSE(input.TakenOver("Jump2"));
    EXPECT_TRUE(input.Held("Jump2"));
    input.Drive("Jump2", false);
    input.BeginFrame();
    EXPECT_TRUE(input.Held("Jump2")) << "the program's reports no longer count";
}

class Clicks : public test::SceneFixture {
  protected:
    void SetUp() override {
        // A quarter-opaque sprite: left half transparent, right half opaque.
        SpriteImage half{2, 1, {0, 0, 0, 0, 255, 255, 255, 255}};
        runtime.Sprites().Add("half", half);
        Build([this](Runtime& game) {
            SceneObject& under = game.CreateObject("Under");
            under.ui = UiRect{};
            under.ui->size = {400, 400};
            under.image = Image{};
            under.button = Button{[this] { clicked.push_back("Under"); }};
            // Made after Under and therefore on top of it where the two overlap.
            SceneObject& over = game.CreateObject("Over");
            over.ui = UiRect{};
            over.ui->size = {200, 200};
            // With a threshold of 0.5, the sprite's left half at alpha 0 lets clicks through and
            // its right half at 255 takes them.
            over.image = Image{"half", {}, 0.5f};
            over.button = Button{[this] { clicked.push_back("Over"); }};
            // Stretched over the whole of Over and without a button of its own, the label must not
            // keep clicks from the buttons beneath it.
            SceneObject& label = game.CreateObject("Label", &over);
            label.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};
            label.text = TextLabel{"press"};
        });
    }
    std::vector<std::string> clicked;
};

TEST_F(Clicks, TopmostButtonUnderThePointerHonoursTheAlphaThreshold) {
    // At scale 1, Over spans x from 860 to 1060 and Under from 760 to 1160. So 1010 hits Over's
    // right half, 910 its left half, and 1110 lies beyond it on Under alone.
    const Vec2 centre{960, 540};
    runtime.Controls().QueueClick({centre.x + 50, centre.y});   // opaque half of Over
    runtime.Controls().QueueClick({centre.x - 50, centre.y});   // transparent half: falls through
    runtime.Controls().QueueClick({centre.x + 150, centre.y});  // only Under
    runtime.Controls().QueueClick({10, 10});                    // nothing
    Step();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Over", "Under", "Under"}));
    // The last click hit nothing, and it left the earlier selection in place.
    EXPECT_EQ(runtime.Ui().SelectedObject()->name, "Under");

    runtime.FindByName("Over")->image->alphaHitThreshold = 0;
    runtime.Controls().QueueClick({centre.x - 50, centre.y});
    Step();
    EXPECT_EQ(clicked.back(), "Over") << "threshold 0 accepts the whole rectangle";
}

TEST_F(Clicks, HiddenOrBlockedButtonsAreNotClicked) {
    // Created last, so it lies above both buttons. It has no button, but its picture alone stops
    // the click.
    SceneObject& cover = runtime.CreateObject("LoadingScreen");
    cover.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};
    cover.image = Image{};
    runtime.Controls().QueueClick({960, 540});
    Step();
    EXPECT_TRUE(clicked.empty()) << "a full-screen picture takes the touches";
    cover.SetActive(false);
    // With the cover gone, the same spot is tried with one button hidden and the other not
    // interactable.
    runtime.FindByName("Over")->SetActive(false);
    runtime.FindByName("Under")->button->interactable = false;
    runtime.Controls().QueueClick({1010, 540});
    Step();
    EXPECT_TRUE(clicked.empty());
    // Clicking a hidden button directly, without a pointer position, is refused as well.
    EXPECT_FALSE(runtime.Ui().Click(*runtime.FindByName("Over")));
}

TEST_F(Clicks, LayoutScalesFromTheReferenceCanvasAndAnchorsToCorners) {
    SceneObject& corner = runtime.CreateObject("Corner");
    // Anchored to the bottom right corner, with the offset pointing inwards and y counted upwards
    // from the bottom.
    corner.ui = UiRect{{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 50}};
    runtime.ScreenSize() = {960, 1080};  // narrower than the reference: scale by width
    // By default the UI turns with the screen: standing up, it fits the upright canvas.
    EXPECT_FLOAT_EQ(runtime.Ui().Scale(), 0.75f);
    runtime.Ui().SetTurnsWithScreen(false);
    const Rect rect = runtime.Ui().ScreenRect(corner);
    EXPECT_FLOAT_EQ(runtime.Ui().Scale(), 0.5f);
    // The offset and the size both shrink by the scale of 0.5: the right edge is 960 - 10 = 950
    // and the left one 950 - 50 = 900. Vertically, 20 becomes 10 and the height of 50 becomes 25,
    // which ends at 35.
    EXPECT_FLOAT_EQ(rect.max.x, 950);
    EXPECT_FLOAT_EQ(rect.min.x, 900);
    EXPECT_FLOAT_EQ(rect.min.y, 10);
    EXPECT_FLOAT_EQ(rect.max.y, 35);
}

}  // namespace
}  // namespace sb
