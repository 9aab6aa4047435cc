#pragma once

#include <optional>
#include <string>

#include "platform/sprite_library.h"

struct SDL_Surface;

namespace sb {

/// Draws SVG source with SDL2_image at the largest size that fits `width` x `height` while
/// keeping the drawing's aspect. Needs no window. nullptr (and `error` set) when the source
/// cannot be drawn or the size is not positive; the caller frees the surface. Looks in the
/// process's raster cache first and keeps what it draws there (see UseRasterCache). Called from
/// the raster worker's thread as well as the drawing thread, at the same time: whatever it keeps
/// between calls must be safe to share.
SDL_Surface* RasteriseSvgSurface(const std::string& svg, int width, int height, std::string& error);

/// The same as readable pixels; fits SpriteLibrary::SetRasteriser.
std::optional<SpriteImage> RasteriseSvg(const std::string& svg, int width, int height);

}  // namespace sb
