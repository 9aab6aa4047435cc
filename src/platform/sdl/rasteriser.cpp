/*
 * Owns one picture's SDL surface and rewrites it in two steps, each working on what the one before
 * left. The first puts the pixels into the window's layout and learns whether they are all opaque.
 * The second, for nine-sliced pictures, replaces the surface with a small one and records which
 * parts are uniform or opaque. The second does nothing until the first has set the layout, and if
 * either cannot build its new surface the old one stays.
 */
#include "platform/sdl/rasteriser.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace sb {

Raster::Raster(SDL_Surface* surface)
    : surface_(surface), format_(surface ? surface->format->format : 0) {}

Raster::~Raster() {
    if (surface_) SDL_FreeSurface(surface_);
}

// The source is left with a null surface, so its destructor frees nothing.
Raster::Raster(Raster&& other) noexcept
    : error(std::move(other.error)),
      surface_(std::exchange(other.surface_, nullptr)),
      format_(other.format_),
      opaque_(other.opaque_),
      sliceX_(other.sliceX_),
      sliceY_(other.sliceY_),
      evenAcross_(other.evenAcross_),
      evenDown_(other.evenDown_),
      opaquePieces_(other.opaquePieces_) {}

Raster& Raster::operator=(Raster&& other) noexcept {
    // The surface held until now goes to `other`, whose destructor frees it.
    std::swap(surface_, other.surface_);
    error = std::move(other.error);
    format_ = other.format_;
    opaque_ = other.opaque_;
    sliceX_ = other.sliceX_;
    sliceY_ = other.sliceY_;
    evenAcross_ = other.evenAcross_;
    evenDown_ = other.evenDown_;
    opaquePieces_ = other.opaquePieces_;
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
    // ANDed with every pixel, so one alpha below 255 clears a bit for good: 0xff then 0x80 leaves
    // 0x80.
    std::uint32_t alphas = 0xff000000u;
    for (int y = 0; y < surface_->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) *
                                                                  surface_->pitch);
        for (int x = 0; x < surface_->w; ++x) {
            const std::uint32_t p = row[x];
            alphas &= p;
            // Bytes R 11, G 22, B 33, A 44 (hex) read as 0x44332211: alpha and green stay, red and
            // blue trade places, giving 0x44112233.
            if (swap) row[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
        }
    }
    SDL_UnlockSurface(surface_);
    opaque_ = (alphas & 0xff000000u) == 0xff000000u;
}

void Raster::KeepNineSlice(float cutU, float cutV) {
    // What stretches is kept this many pixels long: enough for a gradient across it.
    constexpr int kStretched = 16;
    // Below three pixels there is no room for two corners and a middle, and the clamps' upper
    // bound would fall under 1.
    if (!surface_ || format_ != kWindowTextureFormat || surface_->w < 3 || surface_->h < 3) return;
    const int w = surface_->w;
    const int h = surface_->h;
    // The corners exactly as a piece of the whole picture would be cut (see PictureStore).
    const int cutX = std::clamp(static_cast<int>(std::lround(cutU * w)), 1, (w - 1) / 2);
    const int cutY = std::clamp(static_cast<int>(std::lround(cutV * h)), 1, (h - 1) / 2);
    const int middleX = std::min(w - 2 * cutX, kStretched);
    const int middleY = std::min(h - 2 * cutY, kStretched);
    // Piece boundaries, before and after. With w = 200 and cutU = 0.1 the cut is 20, so fromX is
    // 0, 20, 180, 200 and toX is 0, 20, 36, 56.
    const int fromX[4] = {0, cutX, w - cutX, w};
    const int fromY[4] = {0, cutY, h - cutY, h};
    const int toX[4] = {0, cutX, cutX + middleX, 2 * cutX + middleX};
    const int toY[4] = {0, cutY, cutY + middleY, 2 * cutY + middleY};
    // The surface's own format, which its bytes may no longer be in (see ToWindowLayout): they
    // are only copied and scaled.
    SDL_Surface* compact =
        SDL_CreateRGBSurfaceWithFormat(0, toX[3], toY[3], 32, surface_->format->format);
    if (!compact) return;
    bool drawn = true;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            SDL_Rect from{fromX[column], fromY[row], fromX[column + 1] - fromX[column],
                          fromY[row + 1] - fromY[row]};
            SDL_Rect to{toX[column], toY[row], toX[column + 1] - toX[column],
                        toY[row + 1] - toY[row]};
            // A corner pixel for pixel; what stretches smoothly, as it is drawn later.
            const bool same = from.w == to.w && from.h == to.h;
            drawn = drawn && (same ? SDL_SoftStretch(surface_, &from, compact, &to)
                                   : SDL_SoftStretchLinear(surface_, &from, compact, &to)) == 0;
        }
    // One failed piece gives up the whole attempt: the full surface stays and the slice sizes
    // remain unset.
    if (!drawn) {
        SDL_FreeSurface(compact);
        return;
    }
    SDL_FreeSurface(surface_);
    surface_ = compact;
    sliceX_ = cutX;
    sliceY_ = cutY;
    if (SDL_LockSurface(compact) != 0) return;
    const auto at = [&](int x, int y) {
        // The pitch counts bytes, hence the division by 4 for 32-bit pixels.
        return static_cast<const std::uint32_t*>(compact->pixels)[y * compact->pitch / 4 + x];
    };
    // Each row is compared only with its own first stretched pixel, so colours may still differ
    // from row to row. A middle one pixel long counts as even.
    evenAcross_ = evenDown_ = true;
    for (int y = 0; y < compact->h; ++y)
        for (int x = cutX + 1; x < cutX + middleX; ++x)
            evenAcross_ = evenAcross_ && at(x, y) == at(cutX, y);
    for (int x = 0; x < compact->w; ++x)
        for (int y = cutY + 1; y < cutY + middleY; ++y)
            evenDown_ = evenDown_ && at(x, y) == at(x, cutY);
    opaquePieces_ = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // The same AND as for the whole picture, once per piece: the centre, row 1 and column
            // 1, sets bit 4.
            std::uint32_t alphas = 0xff000000u;
            for (int y = toY[row]; y < toY[row + 1]; ++y)
                for (int x = toX[column]; x < toX[column + 1]; ++x) alphas &= at(x, y);
            if ((alphas & 0xff000000u) == 0xff000000u)
                opaquePieces_ |= static_cast<std::uint16_t>(1u << (row * 3 + column));
        }
    SDL_UnlockSurface(compact);
}

}  // namespace sb
