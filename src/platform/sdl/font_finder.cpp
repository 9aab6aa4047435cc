#include "platform/sdl/font_finder.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>

namespace sb {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

/// The file fontconfig picks for `pattern`; empty when none, or when `family` is given and the
/// pick is of another family (fontconfig always answers with its nearest font).
std::string Match(FcConfig* config, const char* pattern, const char* family = nullptr) {
    PatternPtr wanted(FcNameParse(reinterpret_cast<const FcChar8*>(pattern)));
    if (!wanted) return {};
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    PatternPtr found(FcFontMatch(config, wanted.get(), &result));
    if (!found || result != FcResultMatch) return {};
    if (family) {
        FcChar8* foundFamily = nullptr;
        if (FcPatternGetString(found.get(), FC_FAMILY, 0, &foundFamily) != FcResultMatch ||
            !foundFamily ||
            FcStrCmpIgnoreCase(foundFamily, reinterpret_cast<const FcChar8*>(family)) != 0)
            return {};
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
    std::string path(reinterpret_cast<const char*>(file));
    // Fontconfig answers from its cache, which can name a file removed since.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    return path;
}

}  // namespace

FontFiles FindSansSerifFonts() {
    // A private configuration, destroyed when done, so nothing of fontconfig stays behind.
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) return {};
    FontFiles files;
    files.regular = Match(config.get(), "sans-serif");
    if (files.regular.empty()) return {};
    files.bold = Match(config.get(), "sans-serif:bold");
    files.monospace = Match(config.get(), "monospace");
    files.monospaceBold = Match(config.get(), "monospace:bold");
    const std::string family(kDisplayFamily);
    files.display = Match(config.get(), family.c_str(), kDisplayFamily);
    files.displayBold = Match(config.get(), (family + ":bold").c_str(), kDisplayFamily);
    return WithFallbacks(std::move(files));
}

std::string FindFamilyFont(const std::string& family, bool bold) {
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config || family.empty()) return {};
    return Match(config.get(), (family + (bold ? ":bold" : "")).c_str(), family.c_str());
}

}  // namespace sb
