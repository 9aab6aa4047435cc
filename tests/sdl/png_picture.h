#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sb::test {

/// A PNG read back into RGB pixels, for checking what was drawn where.
struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    /// False when the file is missing or no PNG.
    bool Load(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return false;
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        if (!surface) return false;
        width = surface->w;
        height = surface->h;
        rgb.resize(static_cast<std::size_t>(width * height * 3));
        for (int y = 0; y < height; ++y)
            SDL_memcpy(rgb.data() + y * width * 3,
                       static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                       static_cast<std::size_t>(width * 3));
        SDL_FreeSurface(surface);
        return true;
    }

    std::array<int, 3> At(int x, int y) const {
        const std::size_t i = static_cast<std::size_t>((y * width + x) * 3);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

}  // namespace sb::test
