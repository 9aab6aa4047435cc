/*
 * Runs a small three-layer scene through the windowed loop and judges the drawing order by the
 * pixels of the screenshot it saves. BuildLayers makes the objects, a factory puts them in a bare
 * Runtime in place of the real game, and a two-frame script ends the run. Each of the three pixels
 * probed lies where a different layer should be on top.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/window_run.h"
#include "platform/runtime.h"
#include "png_picture.h"

namespace sb {
namespace {

/// On a 1000 x 500 screen (one world unit is 50 pixels, the origin at (500, 250)): a grey
/// background picture behind the world, a red world square at the origin, and a blue UI
/// picture over the square's right half.
void BuildLayers(Runtime& game) {
    SceneObject& backdrop = game.CreateObject("Backdrop");
    backdrop.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}};
    backdrop.image = Image{"", {0.5f, 0.5f, 0.5f, 1}};
    // This picture is opaque and fills the screen, so if it were drawn over the world the square's
    // uncovered left half, probed at x 470, would come out grey.
    backdrop.image->behindWorld = true;

    SceneObject& square = game.CreateObject("Square");
    square.sprite = SpriteDrawing{"", {1, 0, 0, 1}, {2, 2}};  // pixels 450..550 x 200..300

    SceneObject& front = game.CreateObject("Front");
    front.ui = UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {}, {200, 100}};  // x 500..592
    front.image = Image{"", {0, 0, 1, 1}};
}

TEST(BehindWorld, ABackgroundPictureLiesUnderTheWorldAndTheRestOfTheUiOverIt) {
    Options options;
    options.windowWidth = 1000;
    options.windowHeight = 500;
    options.fast = true;
    options.script = ::testing::TempDir() + "behind_world.txt";
    // The temporary stream closes at the end of the statement, so the script is fully written
    // before the run opens it.
    std::ofstream(options.script) << "frames 2\n";
    options.screenshot = ::testing::TempDir() + "behind_world.png";
    // A screenshot left by an earlier run must not stand in for one this run failed to save.
    std::remove(options.screenshot.c_str());
    const GameFactory game = [](const Options&, std::uint64_t seed,
                                const std::function<void(Runtime&)>& prepare) {
        auto runtime = std::make_unique<Runtime>(PreferenceStore(), seed);
        // The hook may be empty, and calling an empty std::function would throw.
        if (prepare) prepare(*runtime);
        runtime->AddScene(0, "Layers", BuildLayers);
        return runtime;
    };
    std::istringstream noInput;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunWindowed(options, noInput, out, err, game), 0) << err.str();

    test::PngPicture picture;
    ASSERT_TRUE(picture.Load(options.screenshot));
    ASSERT_EQ(picture.width, 1000);
    const struct {
        int x, y;
        std::array<int, 3> colour;
        const char* what;
    } expected[] = {
        {100, 100, {128, 128, 128}, "the background picture, not the camera's colour"},
        {470, 250, {255, 0, 0}, "the world over the background picture"},
        {530, 250, {0, 0, 255}, "the rest of the UI over the world"},
    };
    // The tolerance of 3 per channel leaves room for rounding: a grey of 0.5 is 127.5 out of 255.
    for (const auto& e : expected)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(picture.At(e.x, e.y)[c], e.colour[c], 3) << e.what;
}

}  // namespace
}  // namespace sb
