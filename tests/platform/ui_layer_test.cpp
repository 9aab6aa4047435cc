/*
 * Checks which objects the UI layer finds, hits and focuses. The first tests call a bare Runtime
 * directly: one collects texts and images under an object, the other asks which button lies at a
 * point. The menu tests build a screen of buttons with two covers above it, queue keys, clicks or
 * the back key, and step a frame so that the layer handles them. Buttons log their names into
 * `clicked` before they act, so a test can tell moving the focus from pressing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

// Turns the objects into names, so that a failed comparison prints something readable and the
// order is checked too.
std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (const SceneObject* object : objects) names.push_back(object->name);
    return names;
}

TEST(UiLayer, TextsAndImagesBelowAnObjectIncludeHiddenOnesButNotDestroyedOnes) {
    Runtime runtime;
    SceneObject& panel = runtime.CreateObject("Panel");
    panel.ui = UiRect{};
    panel.image = Image{};
    SceneObject& title = runtime.CreateObject("Title", &panel);
    title.text = TextLabel{"hello"};
    SceneObject& hidden = runtime.CreateObject("Hidden", &panel);
    hidden.image = Image{};
    hidden.SetActive(false);
    SceneObject& caption = runtime.CreateObject("Caption", &hidden);
    caption.text = TextLabel{"under a hidden parent"};
    caption.image = Image{};
    SceneObject& gone = runtime.CreateObject("Gone", &panel);
    gone.text = TextLabel{"destroyed"};
    // No frame runs after this, so the search itself has to skip an object that was destroyed but
    // may not have been removed yet.
    gone.Destroy();
    runtime.CreateObject("Elsewhere").text = TextLabel{"not below the panel"};

    EXPECT_EQ(Names(runtime.Ui().TextsBelow(panel)),
              (std::vector<std::string>{"Title", "Caption"}));
    // The object asked about counts as well, and a parent comes before its children.
    EXPECT_EQ(Names(runtime.Ui().ImagesBelow(panel)),
              (std::vector<std::string>{"Panel", "Hidden", "Caption"}));
    EXPECT_TRUE(runtime.Ui().TextsBelow(gone).empty());
}

/// A 32 x 32 picture, opaque but for its corners, rounded by 12 pixels.
SpriteImage RoundedSquare() {
    constexpr int kSide = 32;
    SpriteImage image{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4, 255)};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The nearest point of the inner square from 12 to 20, which holds the centres of the
            // four corner arcs. Pixel (0, 0) is about 16.3 from (12, 12) and turns clear; pixel
            // (16, 0) is 11.5 from its nearest point and stays opaque.
            const float cx = std::clamp(x + 0.5f, 12.0f, 20.0f);
            const float cy = std::clamp(y + 0.5f, 12.0f, 20.0f);
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) > 12)
                image.rgba[static_cast<std::size_t>((y * kSide + x) * 4 + 3)] = 0;
        }
    return image;
}

// A wide button drawn nine-sliced from a small rounded picture takes touches where its
// picture is drawn opaque: right beside its corner along the top edge, but not in the corner.
TEST(UiLayer, ASlicedButtonIsHitWhereItsPictureIsDrawn) {
    Runtime runtime;
    runtime.ScreenSize() = {1920, 1080};
    runtime.Sprites().Add("rounded", RoundedSquare());
    SceneObject& button = runtime.CreateObject("Wide");
    button.ui = UiRect{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {1200, 100}};
    button.image = Image{"rounded", {1, 1, 1, 1}, 0.1f};
    button.button = Button{};
    // The button covers x 100 to 1300 and y 100 to 200, so this lies 3 pixels in from both edges,
    // outside the arc of 12.
    const Vec2 corner{103, 103};
    // 60 pixels along the edge, well past a sliced corner of 12.
    const Vec2 besideTheCorner{160, 103};
    const Vec2 middle{700, 150};

    button.image->sliceBorder = 12;
    EXPECT_EQ(runtime.Ui().ButtonAt(corner), nullptr);
    EXPECT_EQ(runtime.Ui().ButtonAt(besideTheCorner), &button);
    EXPECT_EQ(runtime.Ui().ButtonAt(middle), &button);
    // Stretched whole, the picture's corner would reach that far along the edge.
    button.image->sliceBorder = 0;
    // Stretched, 1200 pixels show 32, so 60 pixels along is picture column 1 and 3 pixels down is
    // row 0, which is clear.
    EXPECT_EQ(runtime.Ui().ButtonAt(besideTheCorner), nullptr);
}

/// A main screen with three buttons (Top above Left and Right), a panel that covers it with two
/// buttons of its own, and a loading screen that takes every touch and key.
class MenuKeys : public test::SceneFixture {
  protected:
    void SetUp() override {
        Build([this](Runtime& game) {
            MakeButton(game, "Top", nullptr, {0, -300});
            MakeButton(game, "Left", nullptr, {-400, 100});
            MakeButton(game, "Right", nullptr, {400, 100});
            // Made after the three buttons and so drawn above them; the loading screen below is
            // made last and covers the panel as well.
            panel = &game.CreateObject("Panel");
            panel->ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};
            panel->image = Image{};
            MakeButton(game, "PanelFirst", panel, {0, -100});
            MakeButton(game, "PanelClose", panel, {0, 200});
            panel->SetActive(false);
            cover = &game.CreateObject("LoadingScreen");
            cover->ui = panel->ui;
            cover->image = Image{};
            cover->image->takesKeys = true;
            cover->SetActive(false);
        });
        // Buttons look this up when clicked, so a test can replace what Top does after the scene
        // is built.
        panelOpener = [this] { panel->SetActive(true); };
    }

    SceneObject& MakeButton(Runtime& game, const std::string& name, SceneObject* parent,
                            Vec2 offset) {
        SceneObject& button = game.CreateObject(name, parent);
        button.ui = UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, {300, 120}};
        button.image = Image{};
        // Captures the name by value, because the handler outlives this call.
        button.button = Button{[this, name] {
            clicked.push_back(name);
            if (name == "Top") panelOpener();
            if (name == "PanelClose") panel->SetActive(false);
        }};
        return button;
    }

    /// Presses `keys` in one frame and names the focused button afterwards ("-" for none).
    std::string Press(const std::vector<MenuKey>& keys) {
        // The keys are queued first and handled together in the single step, so a handler run by
        // one key can affect the next.
        for (const MenuKey key : keys) runtime.Controls().PressMenuKey(key);
        Step();
        const SceneObject* focused = runtime.Ui().Focused();
        return focused ? focused->name : "-";
    }

    SceneObject* panel = nullptr;
    SceneObject* cover = nullptr;
    std::function<void()> panelOpener;
    std::vector<std::string> clicked;
};

TEST_F(MenuKeys, MoveByDirectionAndInOrderThenConfirm) {
    using K = MenuKey;
    // Runs as one sequence, each row starting from the focus the row before left. Buttons are
    // ordered as they were made: Top, Left, Right. That is why Previous goes from Left to Top and
    // then wraps to Right.
    const std::pair<std::vector<MenuKey>, const char*> steps[] = {
        {{}, "-"},
        {{K::Confirm}, "Top"},  // the first key only shows where the focus is
        {{K::Up}, "Top"},       // nothing above: it stays
        {{K::Down}, "Left"},    // both lie below; the tie goes to the first in order
        {{K::Right}, "Right"},
        {{K::Right}, "Right"},
        {{K::Up, K::Left}, "Left"},  // several keys in one frame act in order
        {{K::Previous}, "Top"},
        {{K::Previous}, "Right"},  // wraps
        {{K::Next}, "Top"},
    };
    for (const auto& [keys, expected] : steps)
        EXPECT_EQ(Press(keys), expected) << "after " << keys.size() << " keys";
    EXPECT_TRUE(clicked.empty()) << "moving clicks nothing";

    // Confirm acts on the focus that Down has just moved, within the same frame.
    EXPECT_EQ(Press({K::Down, K::Confirm}), "Left");
    EXPECT_EQ(clicked, (std::vector<std::string>{"Left"}));

    // The centre of Right: 960 + 400 across and 540 + 100 down.
    runtime.Controls().QueueClick({1360, 640});  // the mouse clicks Right
    Step();
    EXPECT_EQ(runtime.Ui().SelectedObject(), runtime.FindByName("Right"));
    EXPECT_EQ(runtime.Ui().Focused(), nullptr) << "a pointer click takes the highlight away";
    EXPECT_EQ(Press({K::Right}), "Top") << "and the next key starts from the first button again";
}

TEST_F(MenuKeys, APanelOnTopTakesTheFocusAndGivesItBackWhenItCloses) {
    EXPECT_EQ(Press({MenuKey::Down}), "Top");
    // Clicking Top opens the panel, and the focus has already moved into it by the end of that
    // frame.
    EXPECT_EQ(Press({MenuKey::Confirm}), "PanelFirst") << "the buttons below the panel are out";
    std::vector<std::string> reachable;
    for (const SceneObject* button : runtime.Ui().NavigableButtons())
        reachable.push_back(button->name);
    EXPECT_EQ(reachable, (std::vector<std::string>{"PanelFirst", "PanelClose"}));
    EXPECT_EQ(Press({MenuKey::Down}), "PanelClose");
    // Closing the panel brings the focus back to Top, the button that opened it, and not merely to
    // none.
    EXPECT_EQ(Press({MenuKey::Confirm}), "Top");
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(MenuKeys, ALoadingScreenTakesTheBackKeyMenuKeysAndClicks) {
    EXPECT_EQ(Press({MenuKey::Next}), "Top");
    panelOpener = [this] { cover->SetActive(true); };  // Top now starts a load
    runtime.Controls().PressMenuKey(MenuKey::Confirm);
    // Queued before the cover exists on screen, so it has to be checked against what is on top
    // when it is handled, not when it was pressed.
    runtime.Controls().PressMenuKey(MenuKey::Confirm);
    runtime.Controls().PressBack();
    Step();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Top"}))
        << "the second confirm of the same frame is taken by the screen the first one opened";
    EXPECT_FALSE(runtime.Controls().BackPressed());
    EXPECT_EQ(runtime.Ui().Focused(), nullptr) << "nothing is highlighted under the screen";

    // Tries the three ways to reach a button: a click aimed at the object, a pointer click at its
    // place and a key. The cover stops them all.
    runtime.Ui().QueueClick(*runtime.FindByName("Right"));
    runtime.Controls().QueueClick({1360, 640});
    runtime.Controls().PressMenuKey(MenuKey::Right);
    Step();
    EXPECT_EQ(clicked.size(), 1u);
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines.back(), "click on Right did not reach it (LoadingScreen is on top)");

    cover->SetActive(false);
    // The move starts from Top, which kept its place under the cover. Had the focus been lost, the
    // first key would only have shown Top.
    EXPECT_EQ(Press({MenuKey::Right}), "Right") << "keys work again once it has gone";
}

}  // namespace
}  // namespace sb
