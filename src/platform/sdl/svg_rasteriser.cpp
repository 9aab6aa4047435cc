/*
 * Turns SVG text into pixels in memory, without a renderer. One function yields an SDL surface in
 * RGBA32, whatever format the loader chose, and the other builds on it to hand back tightly packed
 * bytes that need no SDL call to read or free.
 */
#include "platform/sdl/svg_rasteriser.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <optional>

namespace sb {

namespace {

// Beyond what any screen needs, and the most a renderer is asked to hold.
constexpr int kMaxSide = 8192;

}  // namespace

SDL_Surface* RasteriseSvgSurface(const std::string& svg, int width, int height,
                                 std::string& error) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "cannot draw a picture of " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels";
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!source) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(source, width, height);
    // The loader leaves the source open, so it is closed here before the result is checked, on
    // success and failure alike.
    SDL_RWclose(source);
    if (!drawn) {
        error = IMG_GetError();
        return nullptr;
    }
    if (drawn->w <= 0 || drawn->h <= 0) {
        SDL_FreeSurface(drawn);
        error = "the picture has no size";
        return nullptr;
    }
    if (drawn->format->format == SDL_PIXELFORMAT_RGBA32) return drawn;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!converted) error = SDL_GetError();
    return converted;
}

std::optional<SpriteImage> RasteriseSvg(const std::string& svg, int width, int height) {
    std::string error;
    SDL_Surface* surface = RasteriseSvgSurface(svg, width, height, error);
    if (!surface) return std::nullopt;
    SpriteImage image;
    // The size comes from the surface, as fitting the aspect can leave one side shorter than
    // asked.
    image.width = surface->w;
    image.height = surface->h;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    const bool locked = SDL_MUSTLOCK(surface) ? SDL_LockSurface(surface) == 0 : true;
    if (locked) {
        // Rows are copied one at a time because the surface's pitch may include padding: a row 3
        // pixels wide takes 12 bytes here even where the pitch is 16.
        for (int y = 0; y < image.height; ++y)
            std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4,
                        static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                        static_cast<std::size_t>(image.width) * 4);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    if (!locked) return std::nullopt;
    return image;
}

}  // namespace sb
