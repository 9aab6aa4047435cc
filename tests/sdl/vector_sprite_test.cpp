/*
 * Runs a windowed game whose sprites are SVG pictures, enlarges its window eightfold by script and
 * reads pixels from the final screenshot. BuildVectorScene lays out a black and white edge and two
 * heroes, VectorGame wraps the scene in a runtime for RunWindowed, and the test checks that the
 * edge is sharp at the new size and that only the hero with its flag set shows a pose.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/script_source.h"
#include "app/window_run.h"
#include "platform/runtime.h"
#include "png_picture.h"

namespace sb {
namespace {

std::string Solid(const char* colour) {
    return std::string(
               R"(<svg width="16" height="16"><rect x="0" y="0" width="16" height="16" fill=")") +
           colour + R"("/></svg>)";
}

// On a 1600 x 800 screen the camera shows 5 units up and down: 80 pixels a unit, origin at
// (800, 400).
void BuildVectorScene(Runtime& game) {
    // The colours meet in the middle of the drawing, and the sprite stays at the world origin, so
    // the edge falls on the screen's centre column.
    game.Sprites().AddVector("Edge", R"(<svg width="16" height="16">
        <rect x="0" y="0" width="8" height="16" fill="#000000"/>
        <rect x="8" y="0" width="8" height="16" fill="#ffffff"/></svg>)");
    for (const char* colour : {"Red", "Green", "Blue"}) {
        const char* fill = colour[0] == 'R' ? "#ff0000" : colour[0] == 'G' ? "#00ff00" : "#0000ff";
        game.Sprites().AddVector(colour, Solid(fill));
    }
    SceneObject& edge = game.CreateObject("Edge");
    edge.sprite = SpriteDrawing{"Edge", Color{}, {8, 8}, 0};  // x 480..1120, y 80..720

    for (const bool walking : {true, false}) {
        SceneObject& hero = game.CreateObject(walking ? "Walker" : "Stander");
        hero.sprite = SpriteDrawing{"Red", Color{}, {1, 1}, 1};
        // The flag names an animation bool: while it is true one of the poses replaces the
        // standing "Red".
        hero.sprite->poseFlag = "Cthor";
        hero.sprite->poses = {"Green", "Blue"};
        hero.animation.SetBool("Cthor", walking);
        hero.SetPosition({walking ? -7.0f : 7.0f, 0, 0});  // centres (240, 400) and (1360, 400)
    }
}

std::unique_ptr<Runtime> VectorGame(const Options&, std::uint64_t seed,
                                    const std::function<void(Runtime&)>& prepare) {
    auto runtime = std::make_unique<Runtime>(PreferenceStore(), seed);
    // Runs before the scene is added, and is tested first because calling an empty std::function
    // throws.
    if (prepare) prepare(*runtime);
    runtime->AddScene(0, "Vectors", BuildVectorScene);
    return runtime;
}

TEST(VectorSprites, StaySharpAfterTheWindowGrowsAndWalkersShowAPose) {
    Options options;
    // The same 2:1 shape as the later screen. At 10 pixels a unit the edge sprite is 80 pixels
    // wide here, against 640 after the resize.
    options.windowWidth = 200;
    options.windowHeight = 100;
    options.fast = true;
    const std::string script = ::testing::TempDir() + "vector_sprites.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the run reads it.
    std::ofstream(script) << "load 0\nwait 0.05\nscreen 1600 800\nwait 0.05\n";
    options.script = script;
    options.screenshot = ::testing::TempDir() + "vector_sprites.png";
    // A picture left by an earlier run must not pass for this one's.
    std::remove(options.screenshot.c_str());
    std::istringstream empty;
    StreamScriptSource noInput(empty);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunWindowed(options, noInput, out, err, VectorGame), 0) << err.str();

    test::PngPicture picture;
    ASSERT_TRUE(picture.Load(options.screenshot));
    ASSERT_EQ(picture.width, 1600);
    // The black-to-white edge at x = 800: a raster made for the first, small window would
    // smear it over several pixels once stretched eight times.
    int ramp = 0;
    // Counts the in-between greys of one row, 41 to 214; a sharp edge leaves two at most.
    for (int x = 700; x < 900; ++x) {
        const int grey = picture.At(x, 400)[1];
        ramp += grey > 40 && grey < 215;
    }
    EXPECT_LE(ramp, 2);
    // A picture of one flat colour would have no ramp either, so both sides are checked.
    EXPECT_LT(picture.At(790, 400)[1], 20);
    EXPECT_GT(picture.At(810, 400)[1], 235);

    const auto walker = picture.At(240, 400);
    EXPECT_LT(walker[0], 20) << "a walking hero shows a walk pose, not its standing picture";
    // Which pose shows depends on the moment of the screenshot, so green or blue will do.
    EXPECT_GT(std::max(walker[1], walker[2]), 235);
    const auto stander = picture.At(1360, 400);
    EXPECT_GT(stander[0], 235);
    EXPECT_LT(stander[1], 20);
}

}  // namespace
}  // namespace sb
