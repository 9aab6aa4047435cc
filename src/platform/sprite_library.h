#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace sb {

/// A picture with readable pixels (RGBA, 8 bits each, rows top to bottom). Readable pixels let
/// the UI hit-test by alpha and let tests check what was drawn.
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    /// Bumped whenever the pixels change, so a renderer knows to upload them again.
    int version = 0;

    /// Opacity 0..1 at (u, v) in 0..1 (u right, v down); 1 outside a picture without pixels.
    float AlphaAt(float u, float v) const;
};

/// A picture kept as SVG source and rasterised at whatever size it takes on the screen, so it
/// stays sharp in a small window and in a HiDPI fullscreen alike.
struct VectorImage {
    std::string svg;
    /// The size it was drawn at (the root's width and height, else its viewBox), in SVG pixels.
    /// Only the ratio matters for drawing; rasters keep it.
    int naturalWidth = 0;
    int naturalHeight = 0;
    /// Bumped whenever the source changes; shared with raster pictures of the same name.
    int version = 0;
};

/// Turns SVG source into pixels of at most `width` x `height`, keeping the drawing's aspect;
/// nullopt when the source cannot be drawn. The window back end supplies one.
using VectorRasteriser =
    std::function<std::optional<SpriteImage>(const std::string& svg, int width, int height)>;

/// The natural size of an SVG document: the root's width and height in pixels (a unit other
/// than px, or none, counts as pixels), else its viewBox. nullopt when neither gives a positive
/// size.
std::optional<Vec2> SvgNaturalSize(const std::string& svg);

/// The side a vector picture is rasterised at when its longer side spans `pixels` on screen:
/// the next step of a ladder from 8 to 4096 pixels growing by a quarter octave (about 19 %), so
/// a window being resized re-rasterises only when it crosses a step, and a raster is never more
/// than one step larger than drawn.
int VectorRasterSide(float pixels);

/// Every picture of the game, by name. Scenes register their art when they are built.
class SpriteLibrary {
  public:
    /// Adds or replaces a picture.
    void Add(const std::string& name, SpriteImage image);
    /// Adds or replaces a vector picture; false (and nothing changed) when the source has no
    /// usable size. The same source again changes nothing, so rasters already made stay valid.
    bool AddVector(const std::string& name, std::string svg);
    /// The pixels of a raster picture; nullptr for a vector one or an unknown name.
    const SpriteImage* Find(const std::string& name) const;
    /// nullptr for a raster picture or an unknown name.
    const VectorImage* FindVector(const std::string& name) const;
    bool Contains(const std::string& name) const { return entries_.count(name) > 0; }
    /// A picture's own size: a vector picture's natural size, a raster's pixels; nullopt for
    /// an unknown name.
    std::optional<Vec2> NaturalSize(const std::string& name) const;

    /// Opacity 0..1 at (u, v) in 0..1 (u right, v down) of the picture named `name`, for hit
    /// tests. A vector picture is read from a coarse raster made on first use; nullopt for an
    /// unknown name, or a vector picture when there is no rasteriser or it cannot be drawn.
    std::optional<float> AlphaAt(const std::string& name, float u, float v) const;
    /// Longer side of the raster that vector hit tests read, pixels.
    static constexpr int kHitMaskSide = 128;

    /// Who draws vector pictures for hit tests; without one they answer nullopt.
    void SetRasteriser(VectorRasteriser rasteriser);

  private:
    struct Entry {
        std::optional<SpriteImage> raster;
        std::optional<VectorImage> vector;
        int version = 0;
        /// Made from `vector` when a hit test first needs it; empty pixels when that failed.
        mutable std::optional<SpriteImage> hitMask;
    };
    Entry& Replace(const std::string& name);

    std::map<std::string, Entry> entries_;
    VectorRasteriser rasteriser_;
};

}  // namespace sb
