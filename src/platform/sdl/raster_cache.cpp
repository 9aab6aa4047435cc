#include "platform/sdl/raster_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace sb {

namespace fs = std::filesystem;

namespace {

// Raised whenever the layout of a file or what its pixels mean changes; files of another
// version have other names and age out.
constexpr std::uint32_t kFormatVersion = 1;
constexpr char kMagic[8] = {'S', 'B', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr const char* kExtension = ".raster";
constexpr const char* kTemporaryExtension = ".tmp";
// Beyond what any screen needs; a header claiming more is not believed.
constexpr std::uint32_t kMaxSide = 8192;
// A writer that died mid-file leaves its temporary behind; one this old is nobody's.
constexpr auto kAbandonedAfter = std::chrono::hours(1);

// magic, format version, SDL_image version, asked width and height, drawn width and height,
// SVG length, pixel checksum.
constexpr std::size_t kHeaderBytes = 8 + 6 * 4 + 8 + 8;

struct Header {
    std::uint32_t format = 0;
    std::uint32_t drawer = 0;
    std::uint32_t askedWidth = 0;
    std::uint32_t askedHeight = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t svgBytes = 0;
    std::uint64_t checksum = 0;
};

std::uint32_t DrawerVersion() {
    const SDL_version* linked = IMG_Linked_Version();
    return static_cast<std::uint32_t>(linked->major) * 10000u + linked->minor * 100u +
           linked->patch;
}

template <typename T>
void Put(std::uint8_t*& at, T value) {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}

template <typename T>
T Take(const std::uint8_t*& at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

void Encode(const Header& header, std::uint8_t (&bytes)[kHeaderBytes]) {
    std::uint8_t* at = bytes;
    std::memcpy(at, kMagic, sizeof kMagic);
    at += sizeof kMagic;
    for (std::uint32_t field : {header.format, header.drawer, header.askedWidth, header.askedHeight,
                                header.width, header.height})
        Put(at, field);
    Put(at, header.svgBytes);
    Put(at, header.checksum);
}

/// False for anything not written by this version of this code (another byte order included:
/// its magic reads the same but its numbers do not match the request).
bool Decode(const std::uint8_t (&bytes)[kHeaderBytes], Header& header) {
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
    const std::uint8_t* at = bytes + sizeof kMagic;
    header.format = Take<std::uint32_t>(at);
    header.drawer = Take<std::uint32_t>(at);
    header.askedWidth = Take<std::uint32_t>(at);
    header.askedHeight = Take<std::uint32_t>(at);
    header.width = Take<std::uint32_t>(at);
    header.height = Take<std::uint32_t>(at);
    header.svgBytes = Take<std::uint64_t>(at);
    header.checksum = Take<std::uint64_t>(at);
    return true;
}

std::uint64_t Fnv1a(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

/// A checksum of one row, four words at a time (byte by byte it would cost more than reading
/// the file).
std::uint64_t RowChecksum(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::uint64_t kPrime1 = 0x9e3779b185ebca87ull;
    constexpr std::uint64_t kPrime2 = 0xc2b2ae3d27d4eb4full;
    std::uint64_t lanes[4] = {kPrime1, kPrime2, ~kPrime1, ~kPrime2};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i + lane * 8, 8);
            std::uint64_t& acc = lanes[lane];
            acc += word * kPrime2;
            acc = (acc << 31) | (acc >> 33);
            acc *= kPrime1;
        }
    std::uint64_t hash = Fnv1a(bytes + i, size - i);
    for (std::uint64_t lane : lanes) hash = (hash ^ lane) * kPrime1 + size;
    return hash;
}

std::uint64_t PixelChecksum(const SDL_Surface& surface) {
    const auto* pixels = static_cast<const std::uint8_t*>(surface.pixels);
    const std::size_t row = static_cast<std::size_t>(surface.w) * 4;
    std::uint64_t sum = 0;
    for (int y = 0; y < surface.h; ++y)
        sum = (sum ^ RowChecksum(pixels + static_cast<std::size_t>(y) * surface.pitch, row)) *
                  0x100000001b3ull +
              static_cast<std::uint64_t>(y);
    return sum;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    auto* at = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, at, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, at, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

struct FileCloser {
    int fd = -1;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::mutex gCurrentMutex;
std::shared_ptr<const RasterCache> gCurrent;

}  // namespace

RasterCache::RasterCache(fs::path folder, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

fs::path RasterCache::DefaultFolder() {
    // The same rules the preference store follows for its folder, under the cache's variable.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "spinbrawl" / "rasters";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "spinbrawl" / "rasters";
    return {};
}

namespace {

/// The name of the file that keeps `svg` drawn at `width` x `height`, in `name`.
void FileName(const std::string& svg, int width, int height, char (&name)[96]) {
    std::snprintf(name, sizeof name, "%016llx-%dx%d-v%u-%u%s",
                  static_cast<unsigned long long>(Fnv1a(svg.data(), svg.size())), width, height,
                  kFormatVersion, DrawerVersion(), kExtension);
}

}  // namespace

fs::path RasterCache::FileFor(const std::string& svg, int width, int height) const {
    char name[96];
    FileName(svg, width, height, name);
    return folder_ / name;
}

SDL_Surface* RasterCache::Find(const std::string& svg, int width, int height) const {
    if (folder_.empty() || width <= 0 || height <= 0) return nullptr;
    // Looked up while a game frame is drawn (a picture shown for the first time): built on the
    // stack, so finding a kept raster takes no memory of the heap but the picture's own.
    char name[96];
    FileName(svg, width, height, name);
    char path[PATH_MAX];
    const int length = std::snprintf(path, sizeof path, "%s/%s", folder_.c_str(), name);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) return nullptr;
    FileCloser file{::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    if (file.fd < 0) return nullptr;
    SDL_Surface* surface = nullptr;
    const bool sound = [&] {
        struct stat info {};
        if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
        std::uint8_t bytes[kHeaderBytes];
        Header header;
        if (!ReadAll(file.fd, bytes, sizeof bytes) || !Decode(bytes, header)) return false;
        if (header.format != kFormatVersion || header.drawer != DrawerVersion() ||
            header.askedWidth != static_cast<std::uint32_t>(width) ||
            header.askedHeight != static_cast<std::uint32_t>(height) || header.width == 0 ||
            header.height == 0 || header.width > header.askedWidth ||
            header.height > header.askedHeight || header.width > kMaxSide ||
            header.height > kMaxSide || header.svgBytes != svg.size())
            return false;
        const std::uint64_t pixelBytes = std::uint64_t{header.width} * header.height * 4;
        if (static_cast<std::uint64_t>(info.st_size) != kHeaderBytes + header.svgBytes + pixelBytes)
            return false;
        // The very drawing, not only its hash: two pictures whose hashes collide never mix.
        for (std::size_t compared = 0; compared < svg.size();) {
            char stored[4096];
            const std::size_t part = std::min(sizeof stored, svg.size() - compared);
            if (!ReadAll(file.fd, stored, part) ||
                std::memcmp(stored, svg.data() + compared, part) != 0)
                return false;
            compared += part;
        }
        surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(header.width),
                                                 static_cast<int>(header.height), 32,
                                                 SDL_PIXELFORMAT_RGBA32);
        if (!surface) return false;
        const std::size_t row = std::size_t{header.width} * 4;
        auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
        if (static_cast<std::size_t>(surface->pitch) == row) {
            if (!ReadAll(file.fd, pixels, row * header.height)) return false;
        } else {
            for (int y = 0; y < surface->h; ++y)
                if (!ReadAll(file.fd, pixels + static_cast<std::size_t>(y) * surface->pitch, row))
                    return false;
        }
        return PixelChecksum(*surface) == header.checksum;
    }();
    if (!sound) {
        if (surface) SDL_FreeSurface(surface);
        // Replaced by the next store; until then nobody reads it again for nothing.
        std::error_code ignored;
        fs::remove(path, ignored);
        return nullptr;
    }
    // Recently used: the last to go when the folder is trimmed.
    ::futimens(file.fd, nullptr);
    return surface;
}

bool RasterCache::Store(const std::string& svg, int width, int height,
                        const SDL_Surface& surface) const {
    if (folder_.empty() || width <= 0 || height <= 0 || surface.w <= 0 || surface.h <= 0 ||
        !surface.format || surface.format->format != SDL_PIXELFORMAT_RGBA32 || !surface.pixels)
        return false;
    if (!folderMade_) {
        std::error_code error;
        fs::create_directories(folder_, error);
        if (error) return false;
        folderMade_ = true;
    }
    const fs::path path = FileFor(svg, width, height);
    // Unique in this process and among processes, so two writers never share a file.
    static std::atomic<unsigned> counter{0};
    char unique[64];
    std::snprintf(unique, sizeof unique, ".%ld.%u%s", static_cast<long>(::getpid()),
                  counter.fetch_add(1), kTemporaryExtension);
    const fs::path temporary = folder_ / ("." + path.filename().string().append(unique));
    Header header;
    header.format = kFormatVersion;
    header.drawer = DrawerVersion();
    header.askedWidth = static_cast<std::uint32_t>(width);
    header.askedHeight = static_cast<std::uint32_t>(height);
    header.width = static_cast<std::uint32_t>(surface.w);
    header.height = static_cast<std::uint32_t>(surface.h);
    header.svgBytes = svg.size();
    header.checksum = PixelChecksum(surface);
    std::uint8_t bytes[kHeaderBytes];
    Encode(header, bytes);
    bool written = false;
    {
        FileCloser file{
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
        if (file.fd < 0) {
            // Removed meanwhile (the user cleared the cache): made again by the next store.
            if (errno == ENOENT) folderMade_ = false;
            return false;
        }
        written =
            WriteAll(file.fd, bytes, sizeof bytes) && WriteAll(file.fd, svg.data(), svg.size());
        const auto* pixels = static_cast<const std::uint8_t*>(surface.pixels);
        const std::size_t row = static_cast<std::size_t>(surface.w) * 4;
        for (int y = 0; written && y < surface.h; ++y)
            written = WriteAll(file.fd, pixels + static_cast<std::size_t>(y) * surface.pitch, row);
        written = ::close(file.fd) == 0 && written;
        file.fd = -1;
    }
    // No fsync: after a crash a torn file fails its checks and is drawn afresh.
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The folder is looked through once, and again only when this process's own writes may
    // have filled it: a look costs about as much as writing a small raster.
    const std::uintmax_t size =
        kHeaderBytes + svg.size() + std::uintmax_t{header.width} * header.height * 4;
    if (!totalKnown_.exchange(true) || (stored_ += size) > maxBytes_) Trim();
    return true;
}

void RasterCache::Trim() const {
    std::lock_guard lock(trimming_);
    struct Kept {
        fs::path path;
        std::uintmax_t size;
        fs::file_time_type used;
    };
    std::vector<Kept> kept;
    std::uintmax_t total = 0;
    const fs::file_time_type abandoned = fs::file_time_type::clock::now() - kAbandonedAfter;
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        const std::string name = it->path().filename().string();
        const fs::file_time_type used = it->last_write_time(entryError);
        if (entryError) continue;
        if (EndsWith(name, kTemporaryExtension)) {
            if (used < abandoned) fs::remove(it->path(), entryError);
            continue;
        }
        if (!EndsWith(name, kExtension)) continue;
        const std::uintmax_t size = it->file_size(entryError);
        if (entryError) continue;
        kept.push_back({it->path(), size, used});
        total += size;
    }
    stored_ = total;
    if (total <= maxBytes_) return;
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.used < b.used; });
    // Down to three quarters, so the next few stores need no look.
    for (const Kept& file : kept) {
        if (total <= maxBytes_ / 4 * 3) break;
        std::error_code ignored;
        fs::remove(file.path, ignored);
        total -= file.size;
    }
    stored_ = total;
}

void UseRasterCache(std::shared_ptr<const RasterCache> cache) {
    std::lock_guard lock(gCurrentMutex);
    gCurrent = std::move(cache);
}

std::shared_ptr<const RasterCache> CurrentRasterCache() {
    std::lock_guard lock(gCurrentMutex);
    return gCurrent;
}

}  // namespace sb
