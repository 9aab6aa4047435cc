/*
 * Checks that a vertical stack places its children one below the other and takes on their total
 * height. The fixture builds a hidden stack of four children, two of which should take no room,
 * and puts the layout on a separate object that stays active. Tests change what is visible, step
 * one frame and read the offsets and the height back.
 */
#include <gtest/gtest.h>

#include "platform/stack_layout.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

using test::SceneFixture;

/// Shows the stack and fills in one row in its frame hook, as the arena's end of match does.
class Reveal : public Behaviour {
  public:
    ObjectHandle stack;
    ObjectHandle row;
    bool now = false;

  protected:
    // Repeats its change on each frame while `now` is set, which does no harm because the result
    // is the same.
    void OnFrame() override {
        if (!now) return;
        stack.Get()->SetActive(true);
        row.Get()->text->text = "filled";
    }
};

class StackLayoutTest : public SceneFixture {
  protected:
    void SetUp() override {
        Build([this](Runtime& game) {
            SceneObject& stack = game.CreateObject("Stack");
            // Starts with height 0, so a height read later must come from the layout.
            stack.ui = UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 0}};
            for (const char* name : {"Title", "Hidden", "Empty", "Row"}) {
                SceneObject& child = game.CreateObject(name, &stack);
                child.ui = UiRect{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {}, {400, 50}};
                child.text = TextLabel{name};
            }
            game.FindByName("Hidden")->SetActive(false);
            game.FindByName("Empty")->text->text = "";
            // Differs from the 50 of its siblings, so the total shows that real heights are added
            // up.
            game.FindByName("Row")->ui->size.y = 80;
            stack.SetActive(false);
            SceneObject& holder = game.CreateObject("Layout");
            StackLayout& layout = holder.Add<StackLayout>();
            layout.Stack = stack.Handle();
            layout.Spacing = 10;
            reveal_ = &holder.Add<Reveal>();
            reveal_->stack = stack.Handle();
            reveal_->row = game.FindByName("Empty")->Handle();
        });
        Step();
    }
    float OffsetOf(const char* name) { return runtime.FindByName(name)->ui->offset.y; }
    float Height() { return runtime.FindByName("Stack")->ui->size.y; }

    Reveal* reveal_ = nullptr;
};

TEST_F(StackLayoutTest, HiddenAndEmptyChildrenTakeNoRoomAndTheStackFitsTheRest) {
    EXPECT_EQ(OffsetOf("Title"), 0);
    // Title's 50 plus the spacing of 10; Row's own 80 then makes the height 140. There is no
    // spacing after the last child. This is worked out although the stack itself is still hidden.
    EXPECT_EQ(OffsetOf("Row"), 60);
    EXPECT_EQ(Height(), 140);

    runtime.FindByName("Hidden")->SetActive(true);
    Step();
    EXPECT_EQ(OffsetOf("Hidden"), 60);
    EXPECT_EQ(OffsetOf("Row"), 120);
    EXPECT_EQ(Height(), 200);
}

TEST_F(StackLayoutTest, AStackShownAndFilledInAFrameIsArrangedBeforeThatFrameIsDrawn) {
    reveal_->now = true;
    // One step has to cover both the change and the new arrangement. "Empty" now takes 50 + 10,
    // which moves Row from 60 to 120, while "Hidden" still takes nothing.
    Step();
    EXPECT_TRUE(runtime.FindByName("Stack")->ActiveSelf());
    EXPECT_EQ(OffsetOf("Empty"), 60);
    EXPECT_EQ(OffsetOf("Row"), 120);
    EXPECT_EQ(Height(), 200);
}

}  // namespace
}  // namespace sb
