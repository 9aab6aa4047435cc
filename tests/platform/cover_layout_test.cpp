/*
 * Checks that a backdrop picture is enlarged until it covers the screen without being stretched,
 * and that it takes the screen's own shape when its sprite is unknown. Each test builds one
 * object, sets the screen size, steps so that the layout follows, and reads the resulting
 * rectangle in pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/cover_layout.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

class CoverLayoutTest : public test::SceneFixture {
  protected:
    SceneObject& Backdrop() { return *runtime.FindByName("Backdrop"); }
};

TEST_F(CoverLayoutTest, APictureCoversScreensOfAnyShapeInItsOwnProportions) {
    Build([](Runtime& game) {
        // Only the 16 by 9 size matters here; the pixels stay zero.
        game.Sprites().Add("wide", SpriteImage{16, 9, std::vector<std::uint8_t>(16 * 9 * 4)});
        SceneObject& backdrop = game.CreateObject("Backdrop");
        backdrop.image = Image{"wide", {1, 1, 1, 1}};
        backdrop.Add<CoverLayout>();
    });
    const struct {
        int width, height;
        float coverWidth, coverHeight;
    } cases[] = {
        {1920, 1080, 1920, 1080},  // the picture's own shape
        {2560, 1080, 2560, 1440},  // wider: cropped at the top and bottom
        {600, 800, 1422.2f, 800},  // portrait: cropped at the sides
        {1024, 768, 1365.3f, 768},
    };
    for (const auto& c : cases) {
        runtime.ScreenSize() = {c.width, c.height};
        Step();
        const Rect rect = runtime.Ui().ScreenRect(Backdrop());
        EXPECT_NEAR(rect.Width(), c.coverWidth, 0.5f) << c.width << "x" << c.height;
        EXPECT_NEAR(rect.Height(), c.coverHeight, 0.5f) << c.width << "x" << c.height;
        // The edges add up to the screen's width only when the overhang is equal on both sides, as
        // in -411.1 + 1011.1 = 600.
        EXPECT_NEAR(rect.min.x + rect.max.x, static_cast<float>(c.width), 0.5f) << "centred";
        EXPECT_NEAR(rect.min.y + rect.max.y, static_cast<float>(c.height), 0.5f) << "centred";
    }
}

TEST_F(CoverLayoutTest, WithoutAKnownPictureItFillsTheScreen) {
    Build([](Runtime& game) {
        SceneObject& backdrop = game.CreateObject("Backdrop");
        backdrop.image = Image{"missing", {1, 1, 1, 1}};
        backdrop.Add<CoverLayout>();
    });
    runtime.ScreenSize() = {600, 800};
    Step();
    const Rect rect = runtime.Ui().ScreenRect(Backdrop());
    EXPECT_EQ(rect.Width(), 600);
    EXPECT_EQ(rect.Height(), 800);
}

}  // namespace
}  // namespace sb
