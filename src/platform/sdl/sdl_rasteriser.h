#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/font_finder.h"
#include "platform/sdl/rasteriser.h"

typedef struct _TTF_Font TTF_Font;

namespace sb {

/// The game's rasteriser: vector pictures by SDL2_image, texts by SDL2_ttf in the game's fonts.
class SdlRasteriser final : public Rasteriser {
  public:
    /// Starts SDL_ttf; fonts are opened from `fonts` when first used, per size, and an empty
    /// fixed-width or display file falls back to the sans-serif file of the same weight.
    /// nullptr, with `error` set, when SDL_ttf cannot start.
    static std::unique_ptr<SdlRasteriser> Open(FontFiles fonts, std::string& error);
    /// Closes the fonts and stops SDL_ttf again.
    ~SdlRasteriser() override;
    SdlRasteriser(const SdlRasteriser&) = delete;
    SdlRasteriser& operator=(const SdlRasteriser&) = delete;

    /// Texts are drawn in `fonts` from now on (as in Open), for fonts found once vector
    /// pictures were already being drawn: those touch no font and may go on meanwhile.
    void SetFonts(FontFiles fonts);

    Raster Vector(const std::string& svg, int side) override;
    /// Sizes are held to 1..512 pixels (beyond, a texture would exceed what renderers accept);
    /// an empty text, or one the font cannot draw, is an empty raster. A text that fits on one
    /// line is only as wide as it is.
    Raster Text(const PictureKey& key) override;

  private:
    explicit SdlRasteriser(FontFiles fonts);
    using FontKey = std::tuple<int, bool, FontFace>;
    TTF_Font* Font(int pixelSize, bool bold, FontFace face);
    void CloseFonts();

    /// A font file mapped into memory, read-only; empty when it cannot be.
    class MappedFile {
      public:
        MappedFile() = default;
        explicit MappedFile(const std::string& path);
        ~MappedFile();
        MappedFile(const MappedFile&) = delete;
        MappedFile& operator=(MappedFile&& other) noexcept;
        bool Empty() const { return !data_; }
        const void* Data() const { return data_; }
        int Size() const { return size_; }

      private:
        void* data_ = nullptr;
        int size_ = 0;
    };

    FontFiles files_;
    /// Each font file, which its open fonts read from: declared first, so it outlives them.
    std::map<std::string, MappedFile> fontFiles_;
    std::map<FontKey, TTF_Font*> fonts_;
};

}  // namespace sb
