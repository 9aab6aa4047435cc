#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

struct SDL_Surface;

namespace sb {

/// Rasters of vector pictures kept on disk between runs, so a later start copies the menu's
/// art instead of drawing it again (a full-screen backdrop takes tens of milliseconds to draw
/// and about one to read). A raster is found by the SVG's exact bytes, the size asked for and
/// the versions of this file format and of SDL_image, which draws it.
///
/// Nothing read is trusted: a file whose header, length, SVG or pixel checksum does not match
/// is a miss and is replaced by the next store. Files are written under a temporary name and
/// renamed into place, so readers (other threads, another running copy of the game) see a
/// whole file or none. Every failure (an unwritable folder, a full disk) only costs the time of
/// drawing afresh. All methods may be called from several threads at once.
class RasterCache {
  public:
    /// About a dozen full-screen backdrops at 1920 x 1080 (8 MB each), or the whole game's art
    /// at 1280 x 720.
    static constexpr std::uintmax_t kDefaultMaxBytes = 96ull * 1024 * 1024;

    /// Keeps rasters in `folder` (made when first written to) up to about `maxBytes` in all;
    /// past that the least recently used go first, down to three quarters of it.
    explicit RasterCache(std::filesystem::path folder, std::uintmax_t maxBytes = kDefaultMaxBytes);

    /// $XDG_CACHE_HOME/spinbrawl/rasters (an absolute XDG_CACHE_HOME only), else
    /// $HOME/.cache/spinbrawl/rasters; empty when neither is set.
    static std::filesystem::path DefaultFolder();

    /// The raster of `svg` stored for a request of `width` x `height`, as a new RGBA32 surface
    /// the caller frees; nullptr when there is none or the file is not sound (then removed).
    SDL_Surface* Find(const std::string& svg, int width, int height) const;
    /// Keeps `surface` (RGBA32, as the rasteriser hands it over) as the raster of `svg` asked
    /// for at `width` x `height`, then trims the folder to its bound. False when it could not be
    /// written (nothing is left behind).
    bool Store(const std::string& svg, int width, int height, const SDL_Surface& surface) const;

    const std::filesystem::path& Folder() const { return folder_; }
    /// The file a raster of `svg` at `width` x `height` is kept in (whether or not it exists).
    std::filesystem::path FileFor(const std::string& svg, int width, int height) const;

  private:
    void Trim() const;

    std::filesystem::path folder_;
    std::uintmax_t maxBytes_;
    /// One trim at a time in this process; another process trimming too only finds files gone.
    mutable std::mutex trimming_;
    mutable std::atomic<bool> folderMade_{false};
    /// Whether the folder was looked through, and its size then plus what was stored since
    /// (another process's stores are found by the next look).
    mutable std::atomic<bool> totalKnown_{false};
    mutable std::atomic<std::uintmax_t> stored_{0};
};

/// Makes RasteriseSvgSurface look in `cache` first and keep what it draws there, for the whole
/// process; nullptr stops that. Safe while other threads rasterise: a call already under way
/// finishes with the cache it started with.
void UseRasterCache(std::shared_ptr<const RasterCache> cache);
/// The cache RasteriseSvgSurface uses now, or nullptr.
std::shared_ptr<const RasterCache> CurrentRasterCache();

}  // namespace sb
