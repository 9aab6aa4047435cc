#pragma once

#include <cstdint>
#include <map>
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

/// Every picture of the game, by name. Scenes register their art when they are built.
class SpriteLibrary {
  public:
    /// Adds or replaces a picture.
    void Add(const std::string& name, SpriteImage image);
    /// nullptr when no picture has that name.
    const SpriteImage* Find(const std::string& name) const;

  private:
    std::map<std::string, SpriteImage> sprites_;
};

}  // namespace sb
