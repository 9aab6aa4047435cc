#pragma once

#include <SDL_pixels.h>

#include <cstdint>
#include <string>

struct SDL_Surface;

namespace sb {

struct PictureKey;

/// The layout of every texture: SDL's software renderer blends it onto a window with its fast
/// blitter, other layouts through a slower general one.
inline constexpr std::uint32_t kWindowTextureFormat = SDL_PIXELFORMAT_ARGB8888;

/// Pixels of one picture, owned; empty (`error` set) when it could not be drawn.
class Raster {
  public:
    Raster() = default;
    /// Takes `surface` over; its pixels are laid out as its format says.
    explicit Raster(SDL_Surface* surface);
    ~Raster();
    Raster(Raster&& other) noexcept;
    Raster& operator=(Raster&& other) noexcept;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    SDL_Surface* Surface() const { return surface_; }
    /// The layout the pixels are in: the surface's, until ToWindowLayout turns them.
    std::uint32_t Format() const { return format_; }
    /// Puts RGBA32 pixels into the window's layout where they lie (no second copy of a
    /// screen-sized picture) and notes whether they are all opaque. Touches no renderer, so it
    /// may run on any thread.
    void ToWindowLayout();
    /// Every pixel fully opaque (known after ToWindowLayout).
    bool Opaque() const { return opaque_; }
    /// Keeps a nine-sliced picture (see NineSlice) compact: its corners, `cutU` of its width
    /// and `cutV` of its height deep, stay as they are, and what stretches between them (the
    /// edges along their length, the middle) is shortened to a few pixels, scaled smoothly, so
    /// a panel's raster is not kept a screen large. Window layout only.
    void KeepNineSlice(float cutU, float cutV);
    /// The corners' width and height in pixels once kept compact; 0 otherwise.
    int SliceX() const { return sliceX_; }
    int SliceY() const { return sliceY_; }
    /// Once kept compact: whether what stretches across (the middle columns) is alike in every
    /// row, and what stretches down (the middle rows) in every column, so one column or row of
    /// it draws it all (a panel's gradient runs one way only).
    bool EvenAcross() const { return evenAcross_; }
    bool EvenDown() const { return evenDown_; }
    /// Once kept compact: which of the nine pieces are wholly opaque, bit `row * 3 + column`
    /// (a panel's middle is; copied rather than blended, it stretches several times as fast).
    std::uint16_t OpaquePieces() const { return opaquePieces_; }

    std::string error;

  private:
    SDL_Surface* surface_ = nullptr;
    std::uint32_t format_ = 0;
    bool opaque_ = false;
    int sliceX_ = 0;
    int sliceY_ = 0;
    bool evenAcross_ = false;
    bool evenDown_ = false;
    std::uint16_t opaquePieces_ = 0;
};

/// Draws pictures into pixels for the picture store. Tests count its calls.
class Rasteriser {
  public:
    virtual ~Rasteriser() = default;
    /// `svg` drawn as large as fits `side` x `side` with its shape kept. Called from the
    /// store's worker thread while the drawing thread draws texts: it must keep nothing
    /// between calls that two threads could share.
    virtual Raster Vector(const std::string& svg, int side) = 0;
    /// The text of a text key in its colour, its coverage as alpha. Drawing thread only.
    virtual Raster Text(const PictureKey& key) = 0;
};

}  // namespace sb
