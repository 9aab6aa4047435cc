#pragma once

#include <filesystem>
#include <optional>

#include "platform/sdl/font_finder.h"

namespace sb {

// Asking fontconfig costs several milliseconds at every start, most of the time it takes to
// show the first menu frame. The fonts it found last time are kept in a small file, used at
// once on later starts and checked against fontconfig while the game runs.

/// Where the fonts found are kept: beside the raster cache, `fonts.json` in the user's
/// spinbrawl cache folder; empty when there is no such folder.
std::filesystem::path DefaultFontMemo();

/// The fonts named in `memo`, when it is a JSON object naming the sans-serif face and each of
/// the others as absolute paths of regular files that are still there (a face left out or
/// empty reads as empty). nullopt for a missing, unreadable or malformed file, or a font gone.
std::optional<FontFiles> ReadFontMemo(const std::filesystem::path& memo);

/// Keeps `fonts` in `memo`, replacing it whole (see ReplaceFile; its folder made when missing).
/// False when it cannot be written; nothing is left behind.
bool WriteFontMemo(const std::filesystem::path& memo, const FontFiles& fonts);

}  // namespace sb
