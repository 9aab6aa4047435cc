#pragma once

#include <string>

struct SDL_Renderer;

namespace sb {

/// Writes what `renderer` has drawn since its last present as a PNG at `path`. Empty on
/// success, else why not ("cannot write screenshot PATH: ..."), with every write checked. A regular
/// file at `path` (or through a link there) is replaced whole, so a full disk leaves the one that
/// was there and no cut picture; anything else there (a device, a FIFO) is written straight to.
std::string WriteScreenshot(SDL_Renderer* renderer, const std::string& path);

}  // namespace sb
