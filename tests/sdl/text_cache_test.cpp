/*
 * Asks a TextCache for texts and judges it by what it reports: how often it rendered, how many
 * texts it holds, and the serial and size of each picture. The fixture starts the text library,
 * then builds a software renderer on a small surface and a cache on that renderer, and takes them
 * down in reverse. A frame is the run of Get calls up to EndFrame, which is when texts not asked
 * for are let go. Two tests build a second cache with some font files removed to see which face
 * stands in.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/font_finder.h"
#include "platform/sdl/text_cache.h"

namespace sb {
namespace {

/// A text cache drawing into a plain surface: no window needed.
class TextCacheTest : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running, but TearDown still runs, which is
    // why it checks the pointers for null.
    void SetUp() override {
        fonts = FindSansSerifFonts();
        ASSERT_FALSE(fonts.regular.empty()) << "no sans-serif font installed";
        std::string error;
        ASSERT_TRUE(TextCache::Start(error)) << error;
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        // A null surface also yields a null renderer, so this one check covers both calls.
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        cache = std::make_unique<TextCache>(renderer, fonts);
    }
    void TearDown() override {
        // The cache uses the renderer and the renderer draws into the surface, so they must go in
        // this order.
        cache.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        TextCache::Stop();
    }

    FontFiles fonts;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextCache> cache;
};

TEST_F(TextCacheTest, RendersATextOnceAndDropsItWhenItChanges) {
    // Ten requests over five frames must cost one rendering; the text is asked for in each frame,
    // so EndFrame has to keep it.
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_NE(cache->Get("Thor 3", 40, false, TextAlign::Center, 0), nullptr);
        ASSERT_NE(cache->Get("Thor 3", 40, false, TextAlign::Center, 0), nullptr)
            << "a second label, same text";
        cache->EndFrame();
    }
    EXPECT_EQ(cache->RenderCount(), 1);

    // The score changes: one new picture, and the old one goes once a frame passes without it.
    ASSERT_NE(cache->Get("Thor 4", 40, false, TextAlign::Center, 0), nullptr);
    cache->EndFrame();
    EXPECT_EQ(cache->RenderCount(), 2);
    // The text left is "Thor 4": the frame just ended never asked for "Thor 3".
    EXPECT_EQ(cache->Size(), 1u);
}

// The room of a text let go serves the next new one: it must then be found under the new
// text, size and weight only.
TEST_F(TextCacheTest, ATextLetGoLendsItsRoomToTheNextUnderItsOwnKey) {
    // Copied, because the cache may drop or reuse the entry behind the pointer once frames pass
    // without it.
    const TextCache::Entry small = *cache->Get("Hulk 1", 20, false, TextAlign::Left, 0);
    // The first call ends the frame that used the text, the second a frame that did not, and only
    // then must it be gone.
    cache->EndFrame();
    cache->EndFrame();
    EXPECT_EQ(cache->Size(), 0u);
    const std::string longer = "Captain has 12 points and 3 shots";
    const TextCache::Entry* first = cache->Get(longer, 40, true, TextAlign::Center, 0);
    ASSERT_NE(first, nullptr);
    // Taken after the first drawing of the longer text, so repeating it must add nothing and the
    // two requests at the end must add exactly two.
    const int renders = cache->RenderCount();
    EXPECT_EQ(cache->Get(longer, 40, true, TextAlign::Center, 0)->serial, first->serial);
    EXPECT_EQ(cache->RenderCount(), renders);
    // An entry that kept the measurements of the text before it would fail here.
    EXPECT_GT(first->height, small.height);
    EXPECT_GT(first->width, small.width);
    ASSERT_NE(cache->Get("Hulk 1", 20, false, TextAlign::Left, 0), nullptr);
    // The same words at another size and weight, so a lookup by text alone would wrongly find the
    // bold picture.
    ASSERT_NE(cache->Get(longer, 20, false, TextAlign::Center, 0), nullptr);
    EXPECT_EQ(cache->RenderCount(), renders + 2) << "neither is the text that lent its room";
}

TEST_F(TextCacheTest, SizeWeightAndWrappingMakeDifferentPictures) {
    EXPECT_NE(fonts.bold, fonts.regular) << "fontconfig found a bold face";
    const TextCache::Entry regular = *cache->Get("Captain", 40, false, TextAlign::Left, 0);
    const TextCache::Entry bold = *cache->Get("Captain", 40, true, TextAlign::Left, 0);
    const TextCache::Entry large = *cache->Get("Captain", 80, false, TextAlign::Left, 0);
    EXPECT_GT(bold.width, regular.width);
    // Doubling the font size should about double the height; one and a half times leaves room for
    // rounding and hinting.
    EXPECT_GT(large.height, regular.height * 3 / 2);

    const TextCache::Entry* wrapped =
        cache->Get("Thor Captain Hulk Iron", 40, false, TextAlign::Center, 150);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->width, 150);
    // More than two single lines tall, so breaking the text once is not enough.
    EXPECT_GT(wrapped->height, regular.height * 2) << "wrapped over several lines";
}

TEST_F(TextCacheTest, TheFixedWidthFaceGivesEveryCharacterTheSameWidth) {
    EXPECT_NE(fonts.monospace, fonts.regular) << "fontconfig found a fixed-width face";
    for (const bool bold : {false, true}) {
        // The last argument asks for the fixed-width face. The width is read out at once, so no
        // entry pointer is kept across the next Get.
        const int narrow = cache->Get("iiii", 40, bold, TextAlign::Left, 0, true)->width;
        const int wide = cache->Get("MMMM", 40, bold, TextAlign::Left, 0, true)->width;
        EXPECT_EQ(narrow, wide) << (bold ? "bold" : "regular");
        EXPECT_LT(cache->Get("iiii", 40, bold, TextAlign::Left, 0)->width,
                  cache->Get("MMMM", 40, bold, TextAlign::Left, 0)->width)
            << "the sans-serif face is proportional";
    }

    // Without a fixed-width file the regular face stands in.
    FontFiles noMonospace = fonts;
    noMonospace.monospace.clear();
    noMonospace.monospaceBold.clear();
    // Shares the fixture's renderer, and as a local it is destroyed before TearDown destroys that
    // renderer.
    TextCache fallback(renderer, noMonospace);
    EXPECT_EQ(fallback.Get("MMMM", 40, false, TextAlign::Left, 0, true)->width,
              cache->Get("MMMM", 40, false, TextAlign::Left, 0)->width);
}

TEST_F(TextCacheTest, TitlesAndNumbersUseTheDisplayFaceFoundByFamilyWithTheSansSerifAsFallback) {
    // scripts/setup.sh installs the display face; fontconfig's nearest match of another family
    // must not pass for it.
    EXPECT_EQ(fonts.display, FindFamilyFont(kDisplayFamily, false));
    EXPECT_EQ(fonts.displayBold, FindFamilyFont(kDisplayFamily, true));
    // Two empty strings would also satisfy the comparisons above, so the file name itself is
    // checked.
    EXPECT_NE(fonts.displayBold.find("LeagueSpartan"), std::string::npos) << fonts.displayBold;
    EXPECT_EQ(FindFamilyFont("No Such Family Of Spin Brawl", true), "");

    // The last two arguments are the fixed-width and display choices; here only the display face
    // is asked for.
    const int display = cache->Get("100", 60, true, TextAlign::Left, 0, false, true)->width;
    const int sans = cache->Get("100", 60, true, TextAlign::Left, 0)->width;
    EXPECT_NE(display, sans) << "a face of its own";
    FontFiles noDisplay = fonts;
    noDisplay.display.clear();
    noDisplay.displayBold.clear();
    TextCache fallback(renderer, noDisplay);
    EXPECT_EQ(fallback.Get("100", 60, true, TextAlign::Left, 0, false, true)->width, sans);
}

TEST_F(TextCacheTest, TextsItCannotDrawAreSkippedWithoutHarm) {
    EXPECT_EQ(cache->Get("", 40, false, TextAlign::Center, 0), nullptr);
    // The bytes 0xff and 0xfe never occur in valid UTF-8. The space after them also ends the hex
    // escape, which would otherwise take in the b of "broken".
    cache->Get("\xff\xfe broken", 40, false, TextAlign::Center, 0);  // either drawn or skipped
    const TextCache::Entry* huge = cache->Get("x", 1 << 30, false, TextAlign::Center, -5);
    ASSERT_NE(huge, nullptr) << "an absurd size is clamped";
    EXPECT_LT(huge->height, 1024);
    // Read after the huge text, so the only request that could raise the count is the repeated
    // broken one.
    const int renders = cache->RenderCount();
    cache->Get("\xff\xfe broken", 40, false, TextAlign::Center, 0);
    EXPECT_EQ(cache->RenderCount(), renders) << "not tried again each frame";
}

}  // namespace
}  // namespace sb
