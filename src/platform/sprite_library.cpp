/*
 * Keeps pictures by name, each as pixels or as SVG source, and answers questions about their size
 * and opacity. AddVector finds the natural size by searching the root tag's text and refuses a
 * source without one. Both ways of adding go through Replace, which drops the old picture and
 * raises the entry's version. AlphaAt reads a raster directly, but for SVG it reads a small mask,
 * drawn on demand and kept until the picture or the rasteriser changes.
 */
#include "platform/sprite_library.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/float_chars.h"

namespace sb {

namespace {

constexpr int kSmallestRaster = 8;
constexpr int kLargestRaster = 4096;
// Steps per doubling of the raster ladder.
constexpr double kStepsPerOctave = 4;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The root element's start tag, "<svg ... >", skipping a prolog and comments before it.
std::string_view RootTag(std::string_view svg) {
    std::size_t at = 0;
    while ((at = svg.find("<svg", at)) != std::string_view::npos) {
        const std::size_t after = at + 4;
        // The name must end here, or an element whose longer name merely begins with "<svg" would
        // pass for the root.
        if (after < svg.size() && (IsSpace(svg[after]) || svg[after] == '>')) {
            const std::size_t end = svg.find('>', after);
            if (end == std::string_view::npos) return {};
            return svg.substr(at, end - at);
        }
        at = after;
    }
    return {};
}

// The value of attribute `name` in a start tag, quoted either way; empty when absent.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // Only a match after white space starts a name: looking for width skips the one inside
        // stroke-width.
        const bool startsName = at > 0 && IsSpace(tag[at - 1]);
        std::size_t i = at + name.size();
        at = i;
        if (!startsName) continue;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const char quote = tag[i];
        const std::size_t end = tag.find(quote, i + 1);
        if (end == std::string_view::npos) return {};
        return tag.substr(i + 1, end - i - 1);
    }
    return {};
}

// A leading number of `text`; the rest (a unit) is ignored, except a percentage, which says
// nothing about the drawing's own size.
std::optional<float> Length(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = ReadFloat(text.data(), text.data() + text.size(), value);
    // A size of zero or less counts as absent, which lets SvgNaturalSize fall back to the viewBox.
    if (ec != std::errc() || !std::isfinite(value) || value <= 0) return std::nullopt;
    if (end != text.data() + text.size() && *end == '%') return std::nullopt;
    return value;
}

std::optional<Vec2> ViewBoxSize(std::string_view viewBox) {
    float numbers[4] = {};
    const char* at = viewBox.data();
    const char* const end = viewBox.data() + viewBox.size();
    // Spaces and commas both separate: "0 0 64,32" gives 64 x 32. The first two numbers must be
    // readable too, though only the last two are used.
    for (float& number : numbers) {
        while (at < end && (IsSpace(*at) || *at == ',')) ++at;
        const auto result = ReadFloat(at, end, number);
        if (result.ec != std::errc() || !std::isfinite(number)) return std::nullopt;
        at = result.ptr;
    }
    if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    return Vec2{numbers[2], numbers[3]};
}

int Pixels(float length) {
    // The cap comes before rounding so that a huge length still fits an int; 0.3 rounds to 0 and
    // is raised to 1.
    return std::max(1, static_cast<int>(std::lround(std::min(length, 1e6f))));
}

}  // namespace

float SpriteImage::AlphaAt(float u, float v) const {
    // A buffer too short for the stated size counts as having no pixels, which keeps the index
    // below within it.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width * height * 4))
        return 1;
    // u = 1 would land one past the end: in a picture 10 wide it gives 10, clamped to 9.
    const int x = std::clamp(static_cast<int>(u * width), 0, width - 1);
    const int y = std::clamp(static_cast<int>(v * height), 0, height - 1);
    return rgba[static_cast<std::size_t>((y * width + x) * 4 + 3)] / 255.0f;
}

std::optional<Vec2> SvgNaturalSize(const std::string& svg) {
    const std::string_view tag = RootTag(svg);
    if (tag.empty()) return std::nullopt;
    const auto width = Length(Attribute(tag, "width"));
    const auto height = Length(Attribute(tag, "height"));
    // Both are needed: width="100%" with height="50" still goes to the viewBox.
    if (width && height) return Vec2{*width, *height};
    return ViewBoxSize(Attribute(tag, "viewBox"));
}

int VectorRasterSide(float pixels) {
    if (!std::isfinite(pixels) || pixels <= kSmallestRaster) return kSmallestRaster;
    if (pixels >= kLargestRaster) return kLargestRaster;
    // Counts quarter octaves above 8, rounded up: 100 pixels give log2(12.5) * 4 = 14.58, so 15
    // steps, and 8 * 2^3.75 = 107.6 becomes 108. The tiny subtractions stop rounding errors from
    // lifting a size already on a step, such as 16, to the next.
    const double steps = std::ceil(std::log2(pixels / kSmallestRaster) * kStepsPerOctave - 1e-9);
    const double side = kSmallestRaster * std::exp2(steps / kStepsPerOctave);
    return std::min(kLargestRaster, static_cast<int>(std::ceil(side - 1e-6)));
}

SpriteLibrary::Entry& SpriteLibrary::Replace(const std::string& name) {
    Entry& entry = entries_[name];
    entry.raster.reset();
    entry.vector.reset();
    entry.hitMask.reset();
    // The entry is reused, so its number keeps rising even when a raster gives way to a vector
    // picture or back. The first picture of a name gets 1.
    ++entry.version;
    return entry;
}

void SpriteLibrary::Add(const std::string& name, SpriteImage image) {
    Entry& entry = Replace(name);
    // Replaces whatever version the caller's image carried.
    image.version = entry.version;
    entry.raster = std::move(image);
}

bool SpriteLibrary::AddVector(const std::string& name, std::string svg) {
    const auto size = SvgNaturalSize(svg);
    // Checked before Replace, so a refused source leaves the old picture in place.
    if (!size) return false;
    const auto it = entries_.find(name);
    if (it != entries_.end() && it->second.vector && it->second.vector->svg == svg) return true;
    Entry& entry = Replace(name);
    entry.vector = VectorImage{std::move(svg), Pixels(size->x), Pixels(size->y), entry.version};
    return true;
}

const SpriteImage* SpriteLibrary::Find(const std::string& name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() || !it->second.raster ? nullptr : &*it->second.raster;
}

const VectorImage* SpriteLibrary::FindVector(const std::string& name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() || !it->second.vector ? nullptr : &*it->second.vector;
}

std::optional<Vec2> SpriteLibrary::NaturalSize(const std::string& name) const {
    if (const VectorImage* vector = FindVector(name))
        return Vec2{static_cast<float>(vector->naturalWidth),
                    static_cast<float>(vector->naturalHeight)};
    if (const SpriteImage* raster = Find(name))
        return Vec2{static_cast<float>(raster->width), static_cast<float>(raster->height)};
    return std::nullopt;
}

std::optional<float> SpriteLibrary::AlphaAt(const std::string& name, float u, float v) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    const Entry& entry = it->second;
    if (entry.raster) return entry.raster->AlphaAt(u, v);
    if (!entry.hitMask) {
        // Nothing is stored here, so hit tests start to work once a rasteriser is set.
        if (!rasteriser_) return std::nullopt;
        // An entry without a raster has a vector, because both ways of adding fill one of them
        // right after Replace.
        const VectorImage& vector = *entry.vector;
        // Brings the longer side to kHitMaskSide and keeps the ratio: 200 x 50 becomes 128 x 32.
        const float scale = static_cast<float>(kHitMaskSide) /
                            static_cast<float>(std::max(vector.naturalWidth, vector.naturalHeight));
        // A failed drawing is kept as an empty image, so later hit tests do not try it again.
        entry.hitMask = rasteriser_(vector.svg, Pixels(vector.naturalWidth * scale),
                                    Pixels(vector.naturalHeight * scale))
                            .value_or(SpriteImage{});
    }
    if (entry.hitMask->width <= 0) return std::nullopt;
    return entry.hitMask->AlphaAt(u, v);
}

void SpriteLibrary::SetRasteriser(VectorRasteriser rasteriser) {
    rasteriser_ = std::move(rasteriser);
    // Masks from the previous rasteriser go, failed ones included, so the next hit test draws them
    // with the new one.
    for (auto& [name, entry] : entries_) entry.hitMask.reset();
}

}  // namespace sb
