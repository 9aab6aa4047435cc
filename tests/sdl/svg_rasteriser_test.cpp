/*
 * Draws the same SVG twice, once with SDL_image in a single pass and once with
 * RasteriseSvgSurface, and compares the two surfaces byte by byte. Scene supplies the contents
 * behind a varying root tag, and Whole makes the reference. Both surfaces must be RGBA32 and equal
 * in size before their bytes can be compared. Edge differences are tolerated within two limits,
 * one on how many bytes differ and one on the mean difference.
 */
#include "platform/sdl/svg_rasteriser.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/raster_cache.h"

namespace sb {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// SDL_RWFromConstMem reads the string's own memory, so `svg` must outlive the reader, and the load
// leaves the reader open for this function to close. A failed load comes back as null for the
// caller to check.
Surface Whole(const std::string& svg, int width, int height) {
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    Surface drawn(IMG_LoadSizedSVG_RW(source, width, height));
    SDL_RWclose(source);
    // The conversion ends before reset frees the surface it reads from; if it fails, the result is
    // null.
    if (drawn && drawn->format->format != SDL_PIXELFORMAT_RGBA32)
        drawn.reset(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
    return drawn;
}

// Shapes, strokes and gradients that cross every band boundary.
std::string Scene(const std::string& root) {
    // `root` must be an opening tag, since the closing tag is added here. The `svg` delimiter is
    // needed because `url(#g)"` contains the `)"` that would end a plain raw string.
    return root +
           R"svg(<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">)svg"
           R"svg(<stop offset="0" stop-color="#0f1433"/><stop offset="1" stop-color="#fdf1dc"/>)svg"
           R"svg(</linearGradient><radialGradient id="r" cx="50%" cy="50%" r="60%">)svg"
           R"svg(<stop offset="0" stop-color="#ffffff" stop-opacity="0.8"/>)svg"
           R"svg(<stop offset="1" stop-color="#ff0000" stop-opacity="0"/></radialGradient></defs>)svg"
           R"svg(<rect x="0" y="0" width="800" height="400" fill="url(#g)"/>)svg"
           R"svg(<circle cx="400" cy="200" r="190" fill="url(#r)"/>)svg"
           R"svg(<path d="M10 390 L120 250 L230 390" stroke="#20c040" stroke-width="9" )svg"
           R"svg(fill="none"/><ellipse cx="211" cy="133" rx="97" ry="171" fill="#2050f0" )svg"
           R"svg(fill-opacity="0.5"/></svg>)svg";
}

TEST(SvgRasteriser, ALargePictureDrawnInBandsLooksAsDrawnWhole) {
    UseRasterCache(nullptr);
    const struct {
        const char* what;
        std::string svg;
        // The box to fit, not the final size: 800 x 400 in 1280 x 1280 scales by min(1.6, 3.2) to
        // 1280 x 640, and in 1280 x 500 by min(1.6, 1.25) to 1000 x 500.
        int width;
        int height;
    } cases[] = {
        {"a screen-sized backdrop",
         Scene(R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="400" )"
               R"(viewBox="0 0 800 400">)"),
         1280, 1280},
        {"no viewBox, an odd size",
         Scene(R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="400">)"), 1111, 900},
        // Drawn whole: bands would be placed differently, or are not worth it.
        {"a viewBox of other units",
         Scene(R"(<svg xmlns="http://www.w3.org/2000/svg" width="1600" height="800" )"
               R"(viewBox="0 0 800 400">)"),
         1280, 1280},
        {"fitted by its height",
         Scene(R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="400">)"), 1280, 500},
        {"a transform on the root",
         Scene(R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="400" )"
               R"svg(transform="rotate(3)">)svg"),
         1280, 1280},
        {"small", Scene(R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="400">)"),
         300, 300},
    };
    for (const auto& c : cases) {
        const Surface whole = Whole(c.svg, c.width, c.height);
        ASSERT_NE(whole, nullptr) << c.what;
        std::string error;
        const Surface drawn(RasteriseSvgSurface(c.svg, c.width, c.height, error));
        ASSERT_NE(drawn, nullptr) << c.what << ": " << error;
        ASSERT_EQ(drawn->format->format, SDL_PIXELFORMAT_RGBA32) << c.what;
        ASSERT_EQ(drawn->w, whole->w) << c.what;
        ASSERT_EQ(drawn->h, whole->h) << c.what;
        long differing = 0;
        long total = 0;
        for (int y = 0; y < whole->h; ++y) {
            // Rows may carry padding, so each surface advances by its own pitch while w * 4 colour
            // bytes are compared.
            const auto* a = static_cast<const Uint8*>(whole->pixels) + y * whole->pitch;
            const auto* b = static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch;
            for (int x = 0; x < whole->w * 4; ++x) {
                const int step = std::abs(a[x] - b[x]);
                differing += step != 0;
                total += step;
            }
        }
        // The rasteriser steps along each edge from where it enters the picture, so a band
        // places a long edge a fraction of a pixel differently from the whole picture: a few
        // edge pixels differ, the rest is the same. A band one row off would change the
        // gradient under every pixel of it.
        const long bytes = static_cast<long>(whole->w) * whole->h * 4;
        // At 1280 x 640 there are 3,276,800 bytes, so fewer than 16,384 may differ.
        EXPECT_LT(differing, bytes / 200) << c.what;
        // Shifting the bare gradient by one of 640 rows would average about 0.24 a byte, well over
        // this limit.
        EXPECT_LT(static_cast<double>(total) / static_cast<double>(bytes), 0.05) << c.what;
    }
}

}  // namespace
}  // namespace sb
