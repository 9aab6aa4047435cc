#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sb {

/// Where the game's own files (its pictures) are read from. The places are fixed, so nothing
/// from outside the program (no variable, no argument) can point the game at other files. In
/// this order, the first that exists wins:
///  1. "assets" beside the executable: the build tree, or an unpacked folder;
///  2. "../share/spinbrawl/assets" from the executable's folder: an installed prefix, wherever
///     it was moved;
///  3. the data folder the build was configured to install into.
class AssetFolder {
  public:
    /// Searches the fixed places around the running executable, once, on first use.
    AssetFolder() = default;
    /// Uses `root` alone (tests and tools that read the source tree).
    explicit AssetFolder(std::filesystem::path root);

    /// The folder in use; empty when none of the places exists.
    const std::filesystem::path& Root() const;
    /// The places looked at, in order, for telling a player where the files were expected.
    const std::vector<std::filesystem::path>& Searched() const;

    /// Reads the file `relative` ("sprites/hero.svg": plain names separated by '/', no "." or
    /// "..", not absolute, at most 4 MiB) into `out`. False with `error` set to a sentence naming
    /// the file and the reason.
    bool ReadText(const std::string& relative, std::string& out, std::string& error) const;

  private:
    void Search() const;

    mutable bool searched_ = false;
    mutable std::filesystem::path root_;
    mutable std::vector<std::filesystem::path> candidates_;
};

}  // namespace sb
