/*
 * Clicks both halves of a half-transparent button to check that the script hands its threshold to
 * the image, so that touches on pixels below it miss.
 */
#include <gtest/gtest.h>

#include "frontend/alpha_button.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

class AlphaButtonTest : public test::SceneFixture {
  protected:
    /// A button whose picture is transparent on the left half and opaque on the right.
    int ClicksOnEachHalf(float threshold) {
        runtime.Sprites().Add("half", SpriteImage{2, 1, {0, 0, 0, 0, 255, 255, 255, 255}});
        int clicks = 0;
        Build([&](Runtime& game) {
            SceneObject& button = game.CreateObject("Shaped");
            button.ui = UiRect{};
            button.ui->size = {200, 200};
            button.image = Image{"half", {}};
            button.button = Button{[&clicks] { ++clicks; }};
            button.Add<AlphaButton>().AlphaThreshold = threshold;
        });
        // The script passes on its threshold by the end of this frame, so the clicks are queued
        // after it.
        Step();
        EXPECT_FLOAT_EQ(runtime.FindByName("Shaped")->image->alphaHitThreshold, threshold);
        // The 200-wide button is centred on x = 960, so the clicks land 50 to each side of the
        // middle.
        runtime.Controls().QueueClick({910, 540});   // transparent half
        runtime.Controls().QueueClick({1010, 540});  // opaque half
        Step();
        return clicks;
    }
};

TEST_F(AlphaButtonTest, TouchesOnTransparentPartsMissTheButton) {
    EXPECT_EQ(ClicksOnEachHalf(0.1f), 1);
}

TEST_F(AlphaButtonTest, AThresholdOfZeroTakesTheWholeRectangle) {
    EXPECT_EQ(ClicksOnEachHalf(0), 2);
}

}  // namespace
}  // namespace sb
