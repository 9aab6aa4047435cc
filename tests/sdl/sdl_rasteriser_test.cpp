/*
 * Draws short texts with SdlRasteriser and compares the sizes of the resulting surfaces, by which
 * these tests tell faces, weights and wrapping apart. Each test starts with the fonts found on the
 * machine and a fresh rasteriser opened on them. Key() packs a request, Size() draws and measures
 * it, and Width() is the short way for unwrapped text. To try the fallbacks, a test opens a second
 * rasteriser on a copy of the fonts with some file names emptied.
 */
#include "platform/sdl/sdl_rasteriser.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/font_finder.h"

namespace sb {
namespace {

class SdlRasteriserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fonts = FindSansSerifFonts();
        // When an assertion fails in SetUp, gtest does not run the test body, so the tests may use
        // rasteriser without checking it.
        ASSERT_FALSE(fonts.regular.empty()) << "no sans-serif font installed";
        std::string error;
        rasteriser = SdlRasteriser::Open(fonts, error);
        ASSERT_NE(rasteriser, nullptr) << error;
    }

    static PictureKey Key(std::string_view text, int size, bool bold = false, int wrap = 0,
                          FontFace face = FontFace::Sans) {
        PictureKey key;
        key.kind = PictureKind::Text;
        key.name = text;
        key.size = size;
        key.bold = bold;
        key.wrap = wrap;
        key.face = face;
        return key;
    }
    /// The drawn text's size in pixels, {0, 0} when nothing was drawn.
    static std::pair<int, int> Size(SdlRasteriser& with, const PictureKey& key) {
        const Raster raster = with.Text(key);
        if (!raster.Surface()) return {0, 0};
        return {raster.Surface()->w, raster.Surface()->h};
    }
    int Width(std::string_view text, int size, bool bold = false, FontFace face = FontFace::Sans) {
        return Size(*rasteriser, Key(text, size, bold, 0, face)).first;
    }

    FontFiles fonts;
    std::unique_ptr<SdlRasteriser> rasteriser;
};

TEST_F(SdlRasteriserTest, SizeWeightAndWrappingMakeDifferentPictures) {
    EXPECT_NE(fonts.bold, fonts.regular) << "fontconfig found a bold face";
    const auto regular = Size(*rasteriser, Key("Captain", 40));
    const auto bold = Size(*rasteriser, Key("Captain", 40, true));
    const auto large = Size(*rasteriser, Key("Captain", 80));
    EXPECT_GT(bold.first, regular.first);
    // The pairs hold width, then height. Twice the size need not give exactly twice the height in
    // whole pixels, so more than half as much again is enough.
    EXPECT_GT(large.second, regular.second * 3 / 2);

    const auto wrapped = Size(*rasteriser, Key("Thor Captain Hulk Iron", 40, false, 150));
    EXPECT_GT(wrapped.first, 0);
    EXPECT_LE(wrapped.first, 150);
    // A second line would bring the height to about twice a single one, so passing that takes a
    // third.
    EXPECT_GT(wrapped.second, regular.second * 2) << "wrapped over several lines";
}

TEST_F(SdlRasteriserTest, TheFixedWidthFaceGivesEveryCharacterTheSameWidth) {
    EXPECT_NE(fonts.monospace, fonts.regular) << "fontconfig found a fixed-width face";
    for (const bool bold : {false, true}) {
        // The letters i and M differ widely in a proportional face, so equal widths show that a
        // fixed-width file was used.
        EXPECT_EQ(Width("iiii", 40, bold, FontFace::Monospace),
                  Width("MMMM", 40, bold, FontFace::Monospace))
            << (bold ? "bold" : "regular");
        EXPECT_LT(Width("iiii", 40, bold), Width("MMMM", 40, bold))
            << "the sans-serif face is proportional";
    }

    // Without a fixed-width file the regular face stands in.
    FontFiles noMonospace = fonts;
    // Both weights are emptied, so that the fallback has no fixed-width file at all.
    noMonospace.monospace.clear();
    noMonospace.monospaceBold.clear();
    std::string error;
    const auto fallback = SdlRasteriser::Open(noMonospace, error);
    ASSERT_NE(fallback, nullptr) << error;
    EXPECT_EQ(Size(*fallback, Key("MMMM", 40, false, 0, FontFace::Monospace)).first,
              Width("MMMM", 40));
}

TEST_F(SdlRasteriserTest,
       TitlesAndNumbersUseTheDisplayFaceFoundByFamilyWithTheSansSerifAsFallback) {
    // scripts/setup.sh installs the display face; fontconfig's nearest match of another family
    // must not pass for it.
    EXPECT_EQ(fonts.display, FindFamilyFont(kDisplayFamily, false));
    EXPECT_EQ(fonts.displayBold, FindFamilyFont(kDisplayFamily, true));
    EXPECT_NE(fonts.displayBold.find("LeagueSpartan"), std::string::npos) << fonts.displayBold;
    EXPECT_EQ(FindFamilyFont("No Such Family Of Spin Brawl", true), "");

    const int display = Width("100", 60, true, FontFace::Display);
    EXPECT_NE(display, Width("100", 60, true)) << "a face of its own";
    FontFiles noDisplay = fonts;
    noDisplay.display.clear();
    noDisplay.displayBold.clear();
    std::string error;
    const auto fallback = SdlRasteriser::Open(noDisplay, error);
    ASSERT_NE(fallback, nullptr) << error;
    EXPECT_EQ(Size(*fallback, Key("100", 60, true, 0, FontFace::Display)).first,
              Width("100", 60, true));
}

TEST_F(SdlRasteriserTest, TextsItCannotDrawAreSkippedWithoutHarm) {
    EXPECT_EQ(Width("", 40), 0);
    // The bytes 0xff and 0xfe never occur in UTF-8. The result is ignored, since the call only has
    // to return.
    rasteriser->Text(Key("\xff\xfe broken", 40));  // either drawn or skipped
    // A size of 1073741824 and a wrap width of -5 at once: neither may stop the text from being
    // drawn, and the result stays under 1024 pixels high.
    const auto huge = Size(*rasteriser, Key("x", 1 << 30, false, -5));
    EXPECT_GT(huge.second, 0) << "an absurd size is held to what a renderer takes";
    EXPECT_LT(huge.second, 1024);
}

}  // namespace
}  // namespace sb
