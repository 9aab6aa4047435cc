#include "platform/sdl/sdl_rasteriser.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/sdl/svg_rasteriser.h"

namespace sb {

namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
// Fonts of sizes no longer in use are closed once this many are open (a window being resized
// walks through many sizes).
constexpr std::size_t kMaxOpenFonts = 24;

int WrapAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

SdlRasteriser::MappedFile::MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT32_MAX) {
        void* at =
            ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            data_ = at;
            size_ = static_cast<int>(info.st_size);
        }
    }
    ::close(fd);
}

SdlRasteriser::MappedFile::~MappedFile() {
    if (data_) ::munmap(data_, static_cast<std::size_t>(size_));
}

SdlRasteriser::MappedFile& SdlRasteriser::MappedFile::operator=(MappedFile&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
}

std::unique_ptr<SdlRasteriser> SdlRasteriser::Open(FontFiles fonts, std::string& error) {
    if (TTF_Init() != 0) {
        error = TTF_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlRasteriser>(new SdlRasteriser(std::move(fonts)));
}

SdlRasteriser::SdlRasteriser(FontFiles fonts) {
    SetFonts(std::move(fonts));
}

void SdlRasteriser::SetFonts(FontFiles fonts) {
    CloseFonts();
    files_ = std::move(fonts);
    if (files_.monospace.empty()) files_.monospace = files_.regular;
    if (files_.monospaceBold.empty()) files_.monospaceBold = files_.bold;
    if (files_.display.empty()) files_.display = files_.regular;
    if (files_.displayBold.empty()) files_.displayBold = files_.bold;
}

SdlRasteriser::~SdlRasteriser() {
    CloseFonts();
    TTF_Quit();
}

void SdlRasteriser::CloseFonts() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

TTF_Font* SdlRasteriser::Font(int pixelSize, bool bold, FontFace face) {
    const FontKey key{pixelSize, bold, face};
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (fonts_.size() >= kMaxOpenFonts) CloseFonts();
    const std::string& file =
        face == FontFace::Monospace ? (bold ? files_.monospaceBold : files_.monospace)
        : face == FontFace::Display ? (bold ? files_.displayBold : files_.display)
                                    : (bold ? files_.bold : files_.regular);
    // Each size is a font of its own; opened from the mapped file, opening one costs no file
    // reads, and only the pages its glyphs use are ever loaded.
    auto [mapped, unmapped] = fontFiles_.try_emplace(file);
    if (unmapped) mapped->second = MappedFile(file);
    const MappedFile& bytes = mapped->second;
    TTF_Font* font = bytes.Empty() ? TTF_OpenFont(file.c_str(), pixelSize)
                                   : TTF_OpenFontRW(SDL_RWFromConstMem(bytes.Data(), bytes.Size()),
                                                    1, pixelSize);
    if (font) fonts_[key] = font;
    return font;
}

Raster SdlRasteriser::Vector(const std::string& svg, int side) {
    Raster raster;
    SDL_Surface* surface = RasteriseSvgSurface(svg, side, side, raster.error);
    if (!surface) return raster;
    Raster drawn(surface);
    return drawn;
}

Raster SdlRasteriser::Text(const PictureKey& key) {
    Raster raster;
    if (key.name.empty()) return raster;
    TTF_Font* font = Font(std::clamp(key.size, kMinPixelSize, kMaxPixelSize), key.bold, key.face);
    if (!font) {
        raster.error = TTF_GetError();
        return raster;
    }
    TTF_SetFontWrappedAlign(font, WrapAlign(key.align));
    const SDL_Color colour{static_cast<Uint8>(key.colour >> 16),
                           static_cast<Uint8>(key.colour >> 8), static_cast<Uint8>(key.colour),
                           255};
    // SDL_ttf wants the text ended by a zero.
    const std::string text(key.name);
    // A wrapped text is as wide as it may wrap at; one line that fits is drawn as wide as it
    // is and placed by its label, rather than kept and blended with a label's width of
    // transparent pixels.
    int width = 0;
    const bool oneLine = key.wrap <= 0 || (text.find('\n') == std::string::npos &&
                                           TTF_SizeUTF8(font, text.c_str(), &width, nullptr) == 0 &&
                                           width <= key.wrap);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), colour, oneLine ? 0u : static_cast<Uint32>(key.wrap));
    if (!surface) {
        raster.error = TTF_GetError();
        return raster;
    }
    return Raster(surface);
}

}  // namespace sb
