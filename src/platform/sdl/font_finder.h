#pragma once

#include <string>
#include <utility>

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

/// `found` with every face it lacks taken from its nearest kin: a bold face from the regular one
/// of its kind, a fixed-width or display face from the sans-serif ones; everything empty when
/// it has no regular sans-serif face. How each lookup (fontconfig, the page's packed fonts)
/// fills the faces it did not find.
inline FontFiles WithFallbacks(FontFiles found) {
    if (found.regular.empty()) return {};
    if (found.bold.empty()) found.bold = found.regular;
    if (found.monospace.empty()) {
        found.monospace = found.regular;
        found.monospaceBold = found.bold;
    }
    if (found.monospaceBold.empty()) found.monospaceBold = found.monospace;
    if (found.display.empty()) {
        found.display = found.regular;
        found.displayBold = found.bold;
    }
    if (found.displayBold.empty()) found.displayBold = found.display;
    return found;
}

/// The file of the installed font of `family` (matched by name, case ignored) in its bold or
/// regular weight; empty when that family is not installed.
std::string FindFamilyFont(const std::string& family, bool bold);

}  // namespace sb
