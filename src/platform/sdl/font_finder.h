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
    /// The display face for titles and numbers, and its bold weight.
    std::string display;
    std::string displayBold;

    bool operator==(const FontFiles&) const = default;
};

/// The family of the display face, looked up by name.
inline constexpr const char* kDisplayFamily = "League Spartan";

/// Asks fontconfig for a sans-serif face and its bold weight, for a fixed-width face
/// ("monospace", DejaVu Sans Mono on Debian) and its bold weight, and for the display face by
/// its family name (`kDisplayFamily`, Debian's fonts-league-spartan). A missing bold face falls
/// back to the regular one of its kind, a missing fixed-width or display face to the sans-serif
/// ones (fontconfig's nearest match of another family does not count); everything is empty when
/// no font at all is installed.
FontFiles FindSansSerifFonts();

/// The file of the installed font of `family` (matched by name, case ignored) in its bold or
/// regular weight; empty when that family is not installed.
std::string FindFamilyFont(const std::string& family, bool bold);

}  // namespace sb
