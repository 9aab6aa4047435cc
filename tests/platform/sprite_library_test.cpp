/*
 * Checks how pictures and other assets get from text or disk to something that can be drawn. The
 * first tests cover vector pictures: the size read from the source, the raster side chosen for a
 * drawn size, the version that tells whether rasters are still valid, and the alpha used for hit
 * tests. Next comes the choice of a walking pose from a flag and the clock. The last tests read
 * files through a folder built in the temporary directory and check which names are refused and
 * what the errors say.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/asset_folder.h"
#include "platform/drawing_components.h"
#include "platform/sprite_library.h"

namespace sb {
namespace {

// Width and height count when both are usable numbers, with or without px. Percentages fall back
// to the last two viewBox numbers, which may be split by spaces or commas. A look-alike such as
// stroke-width or an svgx element must not match.
TEST(SpriteLibrary, NaturalSizeComesFromTheRootsWidthAndHeightElseItsViewBox) {
    const struct {
        const char* svg;
        float width, height;  // 0: no size
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64"></svg>)", 128, 64},
        {R"(<svg width='40px' height='30px' viewBox='0 0 4 3'/>)", 40, 30},
        {R"(<svg viewBox="0 0 1920 1080"></svg>)", 1920, 1080},
        {R"(<svg viewBox="-5,-5, 20,10"></svg>)", 20, 10},
        {R"(<svg width="100%" height="100%" viewBox="0 0 32 48"></svg>)", 32, 48},
        {R"(<?xml version="1.0"?><!-- <svgnot> --><svg
              width="12" height="8"></svg>)",
         12, 8},
        {R"(<svg stroke-width="3" width="9" height="7"/>)", 9, 7},
        {R"(<svg width="0" height="10"></svg>)", 0, 0},
        {R"(<svg viewBox="0 0 10"></svg>)", 0, 0},
        {R"(<svgx width="1" height="1"></svgx>)", 0, 0},
        {"not a drawing", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        const auto size = SvgNaturalSize(c.svg);
        // A zero width in the table stands for an empty result, so there is no size to compare.
        if (c.width == 0) {
            EXPECT_FALSE(size) << c.svg;
            continue;
        }
        ASSERT_TRUE(size) << c.svg;
        EXPECT_FLOAT_EQ(size->x, c.width) << c.svg;
        EXPECT_FLOAT_EQ(size->y, c.height) << c.svg;
    }
}

TEST(SpriteLibrary, RasterSidesStepSoAResizeRarelyRedrawsAndNeverBlurs) {
    int steps = 0;
    int last = VectorRasterSide(8);
    // Steps of one half are exact in a float, so the loop ends on 4096 itself.
    for (float pixels = 8; pixels <= 4096; pixels += 0.5f) {
        const int side = VectorRasterSide(pixels);
        ASSERT_GE(side, pixels) << "a raster smaller than drawn would be blurred";
        // A quarter octave is a factor of 2^(1/4), about 1.189; the 1.19 and the added 1 leave
        // room for rounding up to whole pixels.
        ASSERT_LE(side, std::ceil(pixels * 1.19f) + 1) << pixels;
        ASSERT_GE(side, last) << pixels;
        steps += side != last;
        last = side;
    }
    // A quarter octave per step: 9 octaves from 8 to 4096 pixels.
    EXPECT_EQ(steps, 36);
    // With steps from 8 upwards, both sizes lie between 304 and 362, two neighbouring steps, and
    // so share the upper one.
    EXPECT_EQ(VectorRasterSide(320), VectorRasterSide(350)) << "a small resize keeps the raster";
    EXPECT_EQ(VectorRasterSide(0), 8);
    EXPECT_EQ(VectorRasterSide(-3), 8);
    // NaN compares false with everything, so a plain range check would not catch it; it has to end
    // at the lower bound like zero and negatives.
    EXPECT_EQ(VectorRasterSide(NAN), 8);
    EXPECT_EQ(VectorRasterSide(1e9f), 4096);
}

// Twice as wide as high, which the hit mask test relies on for its aspect check.
constexpr const char* kSquare = R"(<svg width="20" height="10"><rect/></svg>)";

TEST(SpriteLibrary, VectorPicturesKeepTheirSourceAndAnUnchangedSourceKeepsItsVersion) {
    SpriteLibrary library;
    // A source without a natural size is refused and leaves no entry behind.
    EXPECT_FALSE(library.AddVector("Broken", "<svg></svg>"));
    EXPECT_FALSE(library.Contains("Broken"));

    ASSERT_TRUE(library.AddVector("Square", kSquare));
    const VectorImage* square = library.FindVector("Square");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->naturalWidth, 20);
    EXPECT_EQ(square->naturalHeight, 10);
    EXPECT_EQ(library.Find("Square"), nullptr) << "no pixels of its own";
    // Copied as a number, because the entry behind `square` may change with the next AddVector.
    const int version = square->version;

    ASSERT_TRUE(library.AddVector("Square", kSquare));
    EXPECT_EQ(library.FindVector("Square")->version, version) << "rasters already made stay valid";
    ASSERT_TRUE(library.AddVector("Square", R"(<svg width="20" height="10"><circle/></svg>)"));
    EXPECT_GT(library.FindVector("Square")->version, version);

    library.Add("Square", SpriteImage{1, 1, {255, 255, 255, 255}});
    EXPECT_EQ(library.FindVector("Square"), nullptr) << "a raster replaces the vector picture";
    ASSERT_NE(library.Find("Square"), nullptr);
    // The changed drawing took at least version + 1, so the raster must be higher still: the count
    // goes on when a name changes from vector to raster.
    EXPECT_GT(library.Find("Square")->version, version + 1);
}

TEST(SpriteLibrary, VectorHitTestsReadACoarseRasterMadeOnce) {
    SpriteLibrary library;
    ASSERT_TRUE(library.AddVector("Square", kSquare));
    // This empty answer must not be remembered as a failure, since the same picture has to work
    // once a rasteriser is set.
    EXPECT_FALSE(library.AlphaAt("Square", 0.5f, 0.5f)) << "nothing can tell without a rasteriser";
    EXPECT_FALSE(library.AlphaAt("Unknown", 0.5f, 0.5f));

    int calls = 0;
    int askedWidth = 0;
    int askedHeight = 0;
    library.SetRasteriser([&](const std::string&, int width, int height) {
        ++calls;
        askedWidth = width;
        askedHeight = height;
        // Opaque on the left half only.
        SpriteImage image{2, 1, {0, 0, 0, 255, 0, 0, 0, 0}};
        return std::optional<SpriteImage>(image);
    });
    // The position is a fraction of the picture: 0.2 of two pixels falls in the opaque left one,
    // 0.8 in the clear right one. The -1 makes an empty answer fail the comparison.
    EXPECT_FLOAT_EQ(library.AlphaAt("Square", 0.2f, 0.5f).value_or(-1), 1);
    EXPECT_FLOAT_EQ(library.AlphaAt("Square", 0.8f, 0.5f).value_or(-1), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(askedWidth, SpriteLibrary::kHitMaskSide);
    EXPECT_EQ(askedHeight, SpriteLibrary::kHitMaskSide / 2) << "keeps the drawing's aspect";

    // A new rasteriser drops the mask made by the old one, so the next lookup calls it once,
    // bringing the count to 2.
    library.SetRasteriser([&](const std::string&, int, int) {
        ++calls;
        return std::optional<SpriteImage>();
    });
    EXPECT_FALSE(library.AlphaAt("Square", 0.2f, 0.5f)) << "a drawing that fails answers nothing";
    EXPECT_FALSE(library.AlphaAt("Square", 0.2f, 0.5f));
    EXPECT_EQ(calls, 2) << "and is not tried again on every touch";

    library.Add("Raster", SpriteImage{1, 1, {0, 0, 0, 51}});
    // An alpha byte of 51 out of 255 is 0.2; a raster picture is read directly, without the
    // rasteriser.
    EXPECT_NEAR(library.AlphaAt("Raster", 0.5f, 0.5f).value_or(-1), 0.2f, 1e-6);
}

TEST(SpriteDrawing, WalkPosesFollowTheAnimationFlagOnTheGameClock) {
    SpriteDrawing drawing{"Stand", Color{}, {1, 1}, 0};
    drawing.poseFlag = "Cthor";
    drawing.poses = {"Walk1", "Walk2"};
    drawing.posesPerSecond = 4;
    AnimationFlags flags;
    // At 0.3 seconds the pose index would be 1, Walk2, so "Stand" shows that the flag and not the
    // clock decided.
    EXPECT_EQ(drawing.PictureAt(flags, 0.3), "Stand") << "a flag never set reads false";
    flags.SetBool("Ccaptain", true);
    EXPECT_EQ(drawing.PictureAt(flags, 0.3), "Stand") << "another hero's flag";
    flags.SetBool("Cthor", true);
    // The pose is the whole part of seconds * 4, modulo 2: 0.24 gives 0, 0.25 gives 1, and 0.6
    // gives 2, back to the first. Times that make no usable index show the first pose.
    const struct {
        double seconds;
        const char* picture;
    } cases[] = {{0, "Walk1"},    {0.24, "Walk1"}, {0.25, "Walk2"}, {0.6, "Walk1"},
                 {10.1, "Walk1"}, {-1, "Walk1"},   {NAN, "Walk1"},  {1e300, "Walk1"}};
    for (const auto& c : cases)
        EXPECT_EQ(drawing.PictureAt(flags, c.seconds), c.picture) << c.seconds;
    flags.SetBool("Cthor", false);
    EXPECT_EQ(drawing.PictureAt(flags, 0.3), "Stand");

    SpriteDrawing still{"Stone", Color{}, {1, 1}, 0};
    still.poseFlag = "Cthor";
    flags.SetBool("Cthor", true);
    EXPECT_EQ(still.PictureAt(flags, 0.3), "Stone") << "a flag without poses changes nothing";
}

class AssetFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per test: ctest runs the tests of this fixture side by side.
        root = std::filesystem::path(::testing::TempDir()) /
               (std::string("asset_folder_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left under the same name.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "sprites");
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads it.
        std::ofstream(root / "sprites" / "a.svg") << "<svg/>";
        // A real file just outside the folder, so a path that climbs out is refused for its form
        // and not because nothing is there.
        std::ofstream(root.parent_path() / "asset_folder_secret.txt") << "secret";
    }
    std::filesystem::path root;
};

TEST_F(AssetFolderTest, ReadsOnlyPlainNamesInsideTheFolder) {
    const AssetFolder folder(root);
    std::string text;
    std::string error;
    ASSERT_TRUE(folder.ReadText("sprites/a.svg", text, error)) << error;
    EXPECT_EQ(text, "<svg/>");

    // Some of these would resolve to the existing a.svg, such as the doubled slash or the leading
    // dot, but a name has to be written in its plain form.
    for (const char* bad :
         {"../asset_folder_secret.txt", "sprites/../../asset_folder_secret.txt", "/etc/passwd",
          "sprites//a.svg", "./sprites/a.svg", "sprites/a.svg/", "", "sprites\\a.svg"}) {
        // Emptied for each name, so text or an error left from the one before cannot decide the
        // checks.
        text.clear();
        error.clear();
        EXPECT_FALSE(folder.ReadText(bad, text, error)) << bad;
        EXPECT_EQ(text, "") << bad;
        EXPECT_NE(error, "") << bad;
    }
}

TEST_F(AssetFolderTest, AMissingFileOrFolderIsNamedInTheError) {
    std::string text;
    std::string error;
    EXPECT_FALSE(AssetFolder(root).ReadText("sprites/gone.svg", text, error));
    EXPECT_NE(error.find((root / "sprites" / "gone.svg").string()), std::string::npos) << error;
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    EXPECT_FALSE(AssetFolder(root).ReadText("sprites", text, error)) << "a folder is no file";

    const AssetFolder nowhere(root / "nowhere");
    // A folder that was not found has an empty root, yet the error still names the place that was
    // tried.
    EXPECT_TRUE(nowhere.Root().empty());
    EXPECT_FALSE(nowhere.ReadText("sprites/a.svg", text, error));
    EXPECT_NE(error.find((root / "nowhere").string()), std::string::npos) << error;
}

TEST(AssetFolder, TheDefaultSearchStartsBesideTheExecutable) {
    const AssetFolder folder;
    ASSERT_GE(folder.Searched().size(), 2u);
    // Linux gives the running program's path through this link. The places are compared in order,
    // and the second with its ".." already folded away.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(folder.Searched()[0], exe / "assets");
    EXPECT_EQ(folder.Searched()[1],
              (exe / ".." / "share" / "spinbrawl" / "assets").lexically_normal());
}

}  // namespace
}  // namespace sb
