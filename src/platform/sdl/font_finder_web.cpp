#include <strings.h>

#include <filesystem>

#include "platform/sdl/font_finder.h"

// A page has no fontconfig: the faces the desktop game would pick on the build machine are
// packed into the page's data file under fixed names (web/CMakeLists.txt), trimmed to the
// characters the game shows.

namespace sb {

namespace {

constexpr const char* kFontFolder = "/fonts/";

std::string Packed(const char* name) {
    const std::string path = std::string(kFontFolder) + name;
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

}  // namespace

FontFiles FindSansSerifFonts() {
    FontFiles files;
    files.regular = Packed("sans");
    files.bold = Packed("sans-bold");
    files.monospace = Packed("mono");
    files.monospaceBold = Packed("mono-bold");
    files.display = FindFamilyFont(kDisplayFamily, false);
    files.displayBold = FindFamilyFont(kDisplayFamily, true);
    return WithFallbacks(std::move(files));
}

std::string FindFamilyFont(const std::string& family, bool bold) {
    if (strcasecmp(family.c_str(), kDisplayFamily) != 0) return {};
    return Packed(bold ? "display-bold" : "display");
}

}  // namespace sb
