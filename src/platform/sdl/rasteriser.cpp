#include "platform/sdl/rasteriser.h"

#include <SDL.h>

#include <utility>

namespace sb {

Raster::Raster(SDL_Surface* surface)
    : surface_(surface), format_(surface ? surface->format->format : 0) {}

Raster::~Raster() {
    if (surface_) SDL_FreeSurface(surface_);
}

Raster::Raster(Raster&& other) noexcept
    : error(std::move(other.error)),
      surface_(std::exchange(other.surface_, nullptr)),
      format_(other.format_),
      opaque_(other.opaque_) {}

Raster& Raster::operator=(Raster&& other) noexcept {
    std::swap(surface_, other.surface_);
    error = std::move(other.error);
    format_ = other.format_;
    opaque_ = other.opaque_;
    return *this;
}

void Raster::ToWindowLayout() {
    if (!surface_) return;
    // On a little-endian machine RGBA32 and the window's layout differ only in where red and
    // blue sit: swapped where they lie, in a loop the compiler runs on many pixels at once.
    const bool swap = format_ == SDL_PIXELFORMAT_RGBA32 && SDL_BYTEORDER == SDL_LIL_ENDIAN;
    if (!swap && format_ != kWindowTextureFormat) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface_, kWindowTextureFormat, 0);
        if (!converted) {
            error = SDL_GetError();
            return;
        }
        SDL_FreeSurface(surface_);
        surface_ = converted;
    }
    format_ = kWindowTextureFormat;
    if (SDL_LockSurface(surface_) != 0) return;
    auto* const pixels = static_cast<std::uint8_t*>(surface_->pixels);
    std::uint32_t alphas = 0xff000000u;
    for (int y = 0; y < surface_->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) *
                                                                  surface_->pitch);
        for (int x = 0; x < surface_->w; ++x) {
            const std::uint32_t p = row[x];
            alphas &= p;
            if (swap) row[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
        }
    }
    SDL_UnlockSurface(surface_);
    opaque_ = (alphas & 0xff000000u) == 0xff000000u;
}

}  // namespace sb
