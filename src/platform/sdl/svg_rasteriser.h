#pragma once

#include <optional>
#include <string>

#include "platform/sprite_library.h"

struct SDL_Surface;

namespace sb {

/// Draws SVG source with SDL2_image at the largest size that fits `width` x `height` while
/// keeping the drawing's aspect, as RGBA32 pixels. Needs no window and keeps nothing between
/// calls, so it may run on several threads at once. nullptr (and `error` set) when the source
/// cannot be drawn or the size is not positive; the caller frees the surface.
SDL_Surface* RasteriseSvgSurface(const std::string& svg, int width, int height, std::string& error);

/// The same as readable pixels; fits SpriteLibrary::SetRasteriser.
std::optional<SpriteImage> RasteriseSvg(const std::string& svg, int width, int height);

}  // namespace sb
