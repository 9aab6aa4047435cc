#include "platform/sdl/svg_rasteriser.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sdl/raster_cache.h"

namespace sb {

namespace {

// Beyond what any screen needs, and the most a renderer is asked to hold.
constexpr int kMaxSide = 8192;

SDL_Surface* Draw(const std::string& svg, int width, int height, std::string& error) {
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!source) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(source, width, height);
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

// A picture this large is drawn in bands on several threads: a full-screen backdrop takes tens
// of milliseconds on one.
constexpr int kBandedPixels = 512 * 512;
constexpr unsigned kMostBandThreads = 4;
// Two bands a thread: a band costs its share of the pixels plus the whole picture's outline
// work, and only the bands being drawn hold memory beside the whole raster.
constexpr int kBandsPerThread = 2;

/// The root element of a picture whose user units are its pixels (a viewBox of "0 0 W H", or
/// none), with nothing else on it that a band would change.
struct PlainRoot {
    std::size_t begin = 0;
    std::size_t end = 0;  ///< just past its '>'
    std::string width;    ///< as written, so each band reads the very same number
    float widthValue = 0;
    float heightValue = 0;
    std::string others;  ///< the namespace attributes, written again as they were
};

bool Number(const std::string& text, float& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value) && value > 0;
}

std::optional<PlainRoot> FindPlainRoot(const std::string& svg) {
    PlainRoot root;
    root.begin = svg.find("<svg");
    if (root.begin == std::string::npos || root.begin + 4 >= svg.size() ||
        !std::isspace(static_cast<unsigned char>(svg[root.begin + 4])))
        return std::nullopt;
    std::string height;
    std::string viewBox;
    std::size_t at = root.begin + 4;
    while (true) {
        while (at < svg.size() && std::isspace(static_cast<unsigned char>(svg[at]))) ++at;
        if (at >= svg.size() || svg[at] == '/') return std::nullopt;
        if (svg[at] == '>') break;
        const std::size_t nameStart = at;
        while (at < svg.size() && svg[at] != '=' && svg[at] != '>' &&
               !std::isspace(static_cast<unsigned char>(svg[at])))
            ++at;
        const std::string name = svg.substr(nameStart, at - nameStart);
        if (at >= svg.size() || svg[at] != '=' || at + 1 >= svg.size()) return std::nullopt;
        const char quote = svg[++at];
        if (quote != '"' && quote != '\'') return std::nullopt;
        const std::size_t close = svg.find(quote, at + 1);
        if (close == std::string::npos) return std::nullopt;
        const std::string value = svg.substr(at + 1, close - at - 1);
        at = close + 1;
        if (name == "width") {
            root.width = value;
        } else if (name == "height") {
            height = value;
        } else if (name == "viewBox") {
            viewBox = value;
        } else if (name == "xmlns" || name.rfind("xmlns:", 0) == 0 || name == "version") {
            root.others += " " + name + "=" + quote + value + quote;
        } else {
            // preserveAspectRatio, a transform, a style: a band might place the drawing
            // differently.
            return std::nullopt;
        }
    }
    root.end = at + 1;
    if (!Number(root.width, root.widthValue) || !Number(height, root.heightValue))
        return std::nullopt;
    if (!viewBox.empty()) {
        float box[4];
        char tail = 0;
        if (std::sscanf(viewBox.c_str(), "%f %f %f %f %c", &box[0], &box[1], &box[2], &box[3],
                        &tail) != 4 ||
            box[0] != 0 || box[1] != 0 || box[2] != root.widthValue || box[3] != root.heightValue)
            return std::nullopt;
    }
    return root;
}

/// Draws a picture wider than high in horizontal bands on several threads into one raster,
/// as SDL_image would draw it whole (band seams differ from the whole by a step or two of 255
/// in a few edge pixels). nullptr when the picture does not lend itself to bands or a band
/// fails; the caller then draws it whole.
SDL_Surface* DrawInBands(const std::string& svg, int width, int height) {
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores < 2) return nullptr;
    const std::optional<PlainRoot> root = FindPlainRoot(svg);
    if (!root) return nullptr;
    // SDL_image's own fit, in the same single-precision steps.
    const float scaleX = static_cast<float>(width) / root->widthValue;
    const float scaleY = static_cast<float>(height) / root->heightValue;
    if (scaleX > scaleY) return nullptr;
    const float scale = scaleX;
    const int drawnWidth = static_cast<int>(std::ceil(root->widthValue * scale));
    const int drawnHeight = static_cast<int>(std::ceil(root->heightValue * scale));
    if (drawnWidth <= 0 || drawnHeight <= 0 || drawnWidth > kMaxSide || drawnHeight > kMaxSide ||
        static_cast<long long>(drawnWidth) * drawnHeight < kBandedPixels)
        return nullptr;
    const unsigned threads = std::min(cores, kMostBandThreads);
    const int bands = std::min(static_cast<int>(threads) * kBandsPerThread, drawnHeight);
    SDL_Surface* whole =
        SDL_CreateRGBSurfaceWithFormat(0, drawnWidth, drawnHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!whole) return nullptr;
    const std::string before = svg.substr(0, root->begin);
    const std::string after = svg.substr(root->end);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    const auto drawBands = [&] {
        for (int band = next++; band < bands && !failed; band = next++) {
            const int top = drawnHeight * band / bands;
            const int bottom = drawnHeight * (band + 1) / bands;
            // The same drawing seen through a window onto these rows alone.
            char box[160];
            const double shown = (bottom - top) / static_cast<double>(scale);
            std::snprintf(box, sizeof box, " height=\"%.9g\" viewBox=\"0 %.9g %s %.9g\">", shown,
                          top / static_cast<double>(scale), root->width.c_str(), shown);
            const std::string part =
                before + "<svg" + root->others + " width=\"" + root->width + "\"" + box + after;
            std::string error;
            SDL_Surface* drawn = Draw(part, width, height, error);
            if (!drawn || drawn->w != drawnWidth || drawn->h < bottom - top) {
                failed = true;
            } else {
                for (int y = top; y < bottom; ++y)
                    std::memcpy(static_cast<std::uint8_t*>(whole->pixels) +
                                    static_cast<std::size_t>(y) * whole->pitch,
                                static_cast<const std::uint8_t*>(drawn->pixels) +
                                    static_cast<std::size_t>(y - top) * drawn->pitch,
                                static_cast<std::size_t>(drawnWidth) * 4);
            }
            if (drawn) SDL_FreeSurface(drawn);
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(drawBands);
        } catch (const std::system_error&) {
            break;  // fewer threads, the same bands
        }
    }
    drawBands();
    for (std::thread& helper : helpers) helper.join();
    if (failed) {
        SDL_FreeSurface(whole);
        return nullptr;
    }
    return whole;
}

}  // namespace

SDL_Surface* RasteriseSvgSurface(const std::string& svg, int width, int height,
                                 std::string& error) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "cannot draw a picture of " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels";
        return nullptr;
    }
    // Held for the whole call, so the cache outlives a switch to another one meanwhile.
    const std::shared_ptr<const RasterCache> cache = CurrentRasterCache();
    if (cache)
        if (SDL_Surface* kept = cache->Find(svg, width, height)) return kept;
    SDL_Surface* drawn = DrawInBands(svg, width, height);
    if (!drawn) drawn = Draw(svg, width, height, error);
    if (drawn && cache) cache->Store(svg, width, height, *drawn);
    return drawn;
}

std::optional<SpriteImage> RasteriseSvg(const std::string& svg, int width, int height) {
    std::string error;
    SDL_Surface* surface = RasteriseSvgSurface(svg, width, height, error);
    if (!surface) return std::nullopt;
    SpriteImage image;
    image.width = surface->w;
    image.height = surface->h;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    const bool locked = SDL_MUSTLOCK(surface) ? SDL_LockSurface(surface) == 0 : true;
    if (locked) {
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
