#pragma once

#include <string>

namespace sb {

/// The font files the game draws its text with.
struct FontFiles {
    std::string regular;
    std::string bold;
};

/// Asks fontconfig for a sans-serif face and its bold weight. A missing bold face falls back to
/// the regular one; `regular` is empty when no font at all is installed.
FontFiles FindSansSerifFonts();

}  // namespace sb
