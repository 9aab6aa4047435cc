#pragma once

#include <string>

namespace sb {

/// The font files the game draws its text with.
struct FontFiles {
    std::string regular;
    std::string bold;
    /// The fixed-width face and its bold weight, for labels that line up in columns.
    std::string monospace;
    std::string monospaceBold;
};

/// Asks fontconfig for a sans-serif face and its bold weight, and for a fixed-width face
/// ("monospace", DejaVu Sans Mono on Debian) and its bold weight. A missing bold face falls back
/// to the regular one of its kind and a missing fixed-width face to the sans-serif ones;
/// everything is empty when no font at all is installed.
FontFiles FindSansSerifFonts();

}  // namespace sb
