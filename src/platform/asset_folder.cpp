/*
 * Finds the assets folder and reads whole files from it into strings. The search is lazy: the
 * first call that needs the root or the candidate list runs it, and the outcome, found or not, is
 * kept. A folder given to the constructor replaces the search altogether. When `ReadText` returns
 * false, `error` holds the reason and `out` is unchanged.
 */
#include "platform/asset_folder.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace sb {

namespace {

namespace fs = std::filesystem;

// Larger than any picture of ours by far; a bigger file is not one of them.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

bool IsPlainName(const std::string& relative) {
    // `getline` yields no empty last part for "a/", so a trailing slash needs its own test; "a//b"
    // is caught by the empty part below.
    if (relative.empty() || relative.front() == '/' || relative.back() == '/') return false;
    std::stringstream parts(relative);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part)
            if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

// Empty when the link cannot be read; `Search` then leaves out the two folders relative to the
// executable.
fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

}  // namespace

// The list takes a copy before `root` is moved from, so an error can still name a folder that does
// not exist.
AssetFolder::AssetFolder(fs::path root) : searched_(true), candidates_{root} {
    std::error_code ec;
    if (fs::is_directory(root, ec)) root_ = std::move(root);
}

void AssetFolder::Search() const {
    if (searched_) return;
    // Set before looking, so a failed search is not repeated and a folder created later goes
    // unnoticed.
    searched_ = true;
    const fs::path exe = ExecutableFolder();
    if (!exe.empty()) {
        candidates_.push_back(exe / "assets");
        candidates_.push_back((exe / ".." / "share" / "spinbrawl" / "assets").lexically_normal());
    }
#ifdef SPINBRAWL_INSTALL_ASSETS
    candidates_.emplace_back(SPINBRAWL_INSTALL_ASSETS);
#endif
    for (const fs::path& candidate : candidates_) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) {
            root_ = candidate;
            return;
        }
    }
}

const fs::path& AssetFolder::Root() const {
    Search();
    return root_;
}

const std::vector<fs::path>& AssetFolder::Searched() const {
    Search();
    return candidates_;
}

bool AssetFolder::ReadText(const std::string& relative, std::string& out,
                           std::string& error) const {
    if (!IsPlainName(relative)) {
        error = "'" + relative + "' is not a name inside the assets folder";
        return false;
    }
    // `Root()` runs the search, which is why `candidates_` and `root_` can be read directly from
    // here on.
    if (Root().empty()) {
        error = relative + ": no assets folder (looked in";
        for (const fs::path& candidate : candidates_) error.append(" ").append(candidate.string());
        error += ")";
        return false;
    }
    const fs::path file = root_ / relative;
    std::error_code ec;
    const std::uintmax_t bytes = fs::file_size(file, ec);
    if (ec) {
        error = file.string() + ": " + (fs::exists(file) ? ec.message() : "missing");
        return false;
    }
    // The limit is 4 * 1048576 = 4194304 bytes; a file of exactly that size is still read.
    if (bytes > kMaxFileBytes) {
        error = file.string() + ": too large (" + std::to_string(bytes) + " bytes)";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace sb
