/*
 * Turns a FontFiles into a small JSON object and back, so that one run's font lookup can serve the
 * next. A single table pairs each JSON key with its member and drives both directions, which keeps
 * reader and writer in step. Reading is all or nothing: one entry of the wrong type or one
 * vanished font rejects the whole memo.
 */
#include "platform/sdl/font_memo.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "platform/replace_file.h"
#include "platform/sdl/raster_cache.h"

namespace sb {

namespace fs = std::filesystem;

namespace {

/// The faces by their names in the file, next to where they are kept.
struct Face {
    const char* key;
    std::string FontFiles::*file;
};
constexpr Face kFaces[] = {
    {"regular", &FontFiles::regular},     {"bold", &FontFiles::bold},
    {"monospace", &FontFiles::monospace}, {"monospaceBold", &FontFiles::monospaceBold},
    {"display", &FontFiles::display},     {"displayBold", &FontFiles::displayBold},
};

// A relative path is refused because it would depend on the folder the game starts in. With the
// error code, a failed lookup reads as false instead of throwing.
bool StillThere(const std::string& file) {
    std::error_code error;
    const fs::path path(file);
    return path.is_absolute() && fs::is_regular_file(path, error);
}

}  // namespace

fs::path DefaultFontMemo() {
    const fs::path rasters = RasterCache::DefaultFolder();
    return rasters.empty() ? fs::path() : rasters.parent_path() / "fonts.json";
}

std::optional<FontFiles> ReadFontMemo(const fs::path& memo) {
    if (memo.empty()) return std::nullopt;
    std::ifstream in(memo, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions off, broken or empty text gives a discarded value, which the object check
    // below turns away.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    FontFiles fonts;
    for (const Face& face : kFaces) {
        const auto it = document.find(face.key);
        if (it == document.end()) continue;
        if (!it->is_string()) return std::nullopt;
        std::string file = it->get<std::string>();
        if (!file.empty() && !StillThere(file)) return std::nullopt;
        fonts.*face.file = std::move(file);
    }
    // An object such as {} passes the loop untouched and is rejected here.
    if (fonts.regular.empty()) return std::nullopt;
    return fonts;
}

bool WriteFontMemo(const fs::path& memo, const FontFiles& fonts) {
    if (memo.empty()) return false;
    nlohmann::json document = nlohmann::json::object();
    for (const Face& face : kFaces) document[face.key] = fonts.*face.file;
    std::error_code error;
    fs::create_directories(memo.parent_path(), error);
    if (error) return false;
    // A path that is not UTF-8 is written mangled: it names no file, so the next start asks
    // fontconfig again.
    const std::string text =
        document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    // An empty result from ReplaceFile counts as success.
    return ReplaceFile(memo, text, ".fonts.json.tmp").empty();
}

}  // namespace sb
