/*
 * Checks that rasters drawn from SVG text and kept in a folder come back pixel for pixel, and that
 * a kept file which is damaged, cannot be written or is being rewritten never changes a picture.
 * The tests take reference pixels from Fresh, which draws with no cache installed, and compare
 * them with what the cache hands back. UseRasterCache sets the cache that RasteriseSvgSurface
 * works with, so Fresh has to run before a test installs its own. The last test covers which files
 * go once the folder outgrows its bound.
 */
#include "platform/sdl/raster_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/svg_rasteriser.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// Soft edges and a gradient, so a raster has many distinct pixels; wider than high, so the
// raster asked for at 48 x 48 is 48 x 24.
std::string Picture(const char* colour = "#d04010") {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                       R"(<defs><linearGradient id="g"><stop offset="0" stop-color=")") +
           colour +
           R"("/><stop offset="1" stop-color="#2050f0" stop-opacity="0.4"/></linearGradient>)"
           R"svg(</defs><ellipse cx="20" cy="10" rx="19" ry="9" fill="url(#g)"/></svg>)svg";
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Copies w * 4 bytes of each row and skips the padding that pitch may add, so surfaces with
// different pitches compare equal. Null gives an empty vector, which makes a missing raster fail a
// comparison instead of crashing. The pixels must be four bytes wide.
std::vector<std::uint8_t> Pixels(const SDL_Surface* surface) {
    std::vector<std::uint8_t> rows;
    if (!surface) return rows;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        rows.insert(rows.end(), row, row + surface->w * 4);
    }
    return rows;
}

/// What the rasteriser draws with no cache at all.
std::vector<std::uint8_t> Fresh(const std::string& svg, int width, int height) {
    // The cache stays uninstalled after the call, so a caller that wants one must install it
    // afterwards.
    UseRasterCache(nullptr);
    std::string error;
    Surface drawn(RasteriseSvgSurface(svg, width, height, error));
    EXPECT_NE(drawn, nullptr) << error;
    return Pixels(drawn.get());
}

// Goes through whatever cache is installed; the pixels alone do not tell whether they were drawn
// or read back.
std::vector<std::uint8_t> Rasterise(const std::string& svg, int width, int height) {
    std::string error;
    Surface drawn(RasteriseSvgSurface(svg, width, height, error));
    EXPECT_NE(drawn, nullptr) << error;
    return Pixels(drawn.get());
}

class RasterCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named after the running test, so tests do not see each other's files. Clearing it drops
        // what an earlier run left; the folder itself is not created here.
        folder_ = fs::path(::testing::TempDir()) /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
    }
    // The installed cache would otherwise outlive the test and serve the next one.
    void TearDown() override { UseRasterCache(nullptr); }

    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        std::error_code error;
        // With the error code, a folder that does not exist gives an empty list instead of an
        // exception.
        for (const auto& entry : fs::directory_iterator(folder_, error)) files.push_back(entry);
        return files;
    }

    fs::path folder_;
};

TEST_F(RasterCacheTest, AKeptRasterHasTheSamePixelsAsAFreshOne) {
    const std::string svg = Picture();
    const std::vector<std::uint8_t> fresh = Fresh(svg, 48, 48);
    // The 40 x 20 drawing scaled by 48 / 40 = 1.2 is 48 x 24, at four bytes a pixel 4608 bytes.
    ASSERT_EQ(fresh.size(), 48u * 24 * 4);

    auto cache = std::make_shared<RasterCache>(folder_);
    UseRasterCache(cache);
    // The folder is still empty, so this call draws and stores; the same call further down finds
    // the file.
    EXPECT_EQ(Rasterise(svg, 48, 48), fresh) << "drawn and kept";
    ASSERT_TRUE(fs::is_regular_file(cache->FileFor(svg, 48, 48)));
    Surface kept(cache->Find(svg, 48, 48));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->format->format, SDL_PIXELFORMAT_RGBA32);
    EXPECT_EQ(kept->w, 48);
    EXPECT_EQ(kept->h, 24);
    EXPECT_EQ(Pixels(kept.get()), fresh);
    EXPECT_EQ(Rasterise(svg, 48, 48), fresh) << "read back";

    // Another size, another drawing or a changed one is not that raster.
    EXPECT_EQ(cache->Find(svg, 48, 40), nullptr);
    // One digit differs and the text length does not, so a match has to depend on the content of
    // the drawing.
    EXPECT_EQ(cache->Find(Picture("#d04011"), 48, 48), nullptr);
    EXPECT_EQ(Rasterise(Picture("#10a040"), 48, 48), Fresh(Picture("#10a040"), 48, 48));
}

TEST_F(RasterCacheTest, ADamagedOrForeignFileIsIgnoredAndReplaced) {
    const std::string svg = Picture();
    const std::vector<std::uint8_t> fresh = Fresh(svg, 48, 48);
    // XOR with a non-zero value changes the byte whatever it held, so the damage is real in every
    // case.
    const auto flipAt = [](std::string& bytes, std::size_t at) { bytes.at(at) ^= 0x5a; };
    // A file is 48 bytes of header, then the SVG text, then the pixels. Offset 60 is therefore the
    // 13th byte of the text, and size - 9 is the alpha byte of the third pixel from the end.
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"empty", [](std::string& bytes) { bytes.clear(); }},
        {"only the header", [](std::string& bytes) { bytes.resize(48); }},
        {"short by one byte", [](std::string& bytes) { bytes.pop_back(); }},
        {"one byte too many", [](std::string& bytes) { bytes.push_back('x'); }},
        {"another magic", [&](std::string& bytes) { flipAt(bytes, 0); }},
        {"another format version", [&](std::string& bytes) { flipAt(bytes, 8); }},
        {"a huge width claimed",
         [](std::string& bytes) { bytes.replace(24, 4, "\xff\xff\xff\x7f"); }},
        {"another drawing inside", [&](std::string& bytes) { flipAt(bytes, 60); }},
        {"a pixel changed", [&](std::string& bytes) { flipAt(bytes, bytes.size() - 9); }},
        {"somebody else's file",
         [](std::string& bytes) {
             // The markup is 26 characters long and the padding fills the rest, so the file keeps
             // its length and cannot be rejected by size.
             bytes = "<html>not a picture</html>" + std::string(bytes.size() - 26, ' ');
         }},
    };
    auto cache = std::make_shared<RasterCache>(folder_);
    UseRasterCache(cache);
    const fs::path file = cache->FileFor(svg, 48, 48);
    for (const auto& c : cases) {
        // Forces a new file to be written, so each case damages a sound one and not the remains of
        // the case before.
        fs::remove(file);
        Rasterise(svg, 48, 48);
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        ASSERT_EQ(bytes.size(), 48 + svg.size() + fresh.size()) << c.what;
        c.damage(bytes);
        // The temporary stream closes at the end of the statement, so the damaged bytes are on
        // disk before Find looks.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        // Has to come before Rasterise, which puts a sound file back in place.
        EXPECT_EQ(cache->Find(svg, 48, 48), nullptr) << c.what;
        EXPECT_EQ(Rasterise(svg, 48, 48), fresh) << c.what;
        Surface replaced(cache->Find(svg, 48, 48));
        EXPECT_EQ(Pixels(replaced.get()), fresh) << c.what << ": a sound file again";
    }
    // All cases share one drawing and size, hence one file name; a second entry would be a
    // leftover.
    EXPECT_EQ(Files().size(), 1u) << "no temporaries left behind";
}

TEST_F(RasterCacheTest, AFolderThatCannotBeWrittenOnlyCostsTime) {
    fs::create_directories(folder_);
    // A regular file where a parent folder is needed makes creating the cache folder fail whatever
    // the user's permissions.
    std::ofstream(folder_ / "a file") << "in the way";
    const std::string svg = Picture();
    const std::vector<std::uint8_t> fresh = Fresh(svg, 48, 48);
    auto cache = std::make_shared<RasterCache>(folder_ / "a file" / "rasters");
    UseRasterCache(cache);
    EXPECT_EQ(Rasterise(svg, 48, 48), fresh);
    EXPECT_EQ(Rasterise(svg, 48, 48), fresh);
    EXPECT_EQ(cache->Find(svg, 48, 48), nullptr);

    // The game says so once and plays on.
    UseRasterCache(nullptr);
    BackendConfig config;
    config.window = {"test", 64, 64, false, false, {}};
    config.rasterCache = folder_ / "a file" / "rasters";
    std::string error;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Open(config, error);
    ASSERT_NE(backend, nullptr) << error;
    Runtime runtime;
    std::vector<std::string> lines;
    // Added before Attach, so that the lines written while attaching are caught.
    runtime.DebugLog().AddSink([&lines](const std::string& line) { lines.push_back(line); });
    backend->Attach(runtime);
    ASSERT_GE(lines.size(), 2u);
    // rfind with position 0 matches only at the start, so this tests for a prefix.
    EXPECT_EQ(lines[1].rfind("raster cache: cannot use ", 0), 0u) << lines[1];
    EXPECT_EQ(Rasterise(svg, 48, 48), fresh);
    backend->Detach(runtime);
    backend.reset();
    EXPECT_EQ(CurrentRasterCache(), nullptr) << "the back end's cache goes with it";
}

TEST_F(RasterCacheTest, WritersAtOnceLeaveOneSoundFile) {
    const std::string svg = Picture();
    const std::vector<std::uint8_t> fresh = Fresh(svg, 48, 48);
    // Each thread with a cache of its own, as two copies of the game would be, and the same
    // file written over and over while the others read it.
    UseRasterCache(nullptr);
    // One slot per thread and no resizing while they run, so no lock is needed. A slot stays empty
    // unless its thread read wrong pixels.
    std::vector<std::vector<std::uint8_t>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            const RasterCache cache(folder_);
            for (int round = 0; round < 20; ++round) {
                Surface found(cache.Find(svg, 48, 48));
                if (found && Pixels(found.get()) != fresh) seen[i] = Pixels(found.get());
                // Rounds 0, 3, 6 and so on to 18 store even when a file was found: at least seven
                // writes per thread, mixed with the others' reads.
                if (!found || round % 3 == 0) {
                    std::string error;
                    Surface drawn(RasteriseSvgSurface(svg, 48, 48, error));
                    // A failed ASSERT returns from this lambda only; the other threads run on and
                    // are still joined.
                    ASSERT_NE(drawn, nullptr) << error;
                    cache.Store(svg, 48, 48, *drawn);
                }
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (const auto& wrong : seen) EXPECT_TRUE(wrong.empty()) << "a reader saw a torn file";
    Surface kept(RasterCache(folder_).Find(svg, 48, 48));
    EXPECT_EQ(Pixels(kept.get()), fresh);
    EXPECT_EQ(Files().size(), 1u);
}

TEST_F(RasterCacheTest, TheLeastRecentlyUsedGoFirstPastTheBound) {
    const std::string colours[] = {"#100000", "#200000", "#300000", "#400000"};
    std::uintmax_t oneFile = 0;
    {
        // Measures the size of one file. The colours are equally long, so all four files have that
        // size. The folder is then removed so that the real cache starts empty.
        RasterCache probe(folder_);
        UseRasterCache(nullptr);
        std::string error;
        Surface drawn(RasteriseSvgSurface(Picture(colours[0].c_str()), 48, 48, error));
        ASSERT_TRUE(probe.Store(Picture(colours[0].c_str()), 48, 48, *drawn));
        oneFile = fs::file_size(probe.FileFor(Picture(colours[0].c_str()), 48, 48));
        fs::remove_all(folder_);
    }
    // Room for three.
    auto cache = std::make_shared<RasterCache>(folder_, oneFile * 3 + oneFile / 2);
    UseRasterCache(cache);
    const auto file = [&](int i) { return cache->FileFor(Picture(colours[i].c_str()), 48, 48); };
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 3; ++i) {
        Rasterise(Picture(colours[i].c_str()), 48, 48);
        // Sets the ages to 10, 9 and 8 minutes, so the order does not hang on the clock resolution
        // of the file system.
        fs::last_write_time(file(i), now - std::chrono::minutes(10 - i));
    }
    // A writer that died long ago left this behind.
    const fs::path abandoned = folder_ / ".x.raster.1.0.tmp";
    std::ofstream(abandoned) << "half a file";
    fs::last_write_time(abandoned, now - std::chrono::hours(2));

    // Finding a raster must renew its file's time. The order of age becomes 1, 2, 0; without that,
    // files 0 and 1 would be the ones to go.
    Surface used(cache->Find(Picture(colours[0].c_str()), 48, 48));  // the oldest, used again
    ASSERT_NE(used, nullptr);
    // A fourth file exceeds the bound of 3.5 files. Three quarters of it is 2.625 files, so two
    // must go.
    Rasterise(Picture(colours[3].c_str()), 48, 48);
    // Down to three quarters of the bound: two files.
    EXPECT_TRUE(fs::exists(file(0)));
    EXPECT_FALSE(fs::exists(file(1))) << "the least recently used";
    EXPECT_FALSE(fs::exists(file(2)));
    EXPECT_TRUE(fs::exists(file(3)));
    EXPECT_FALSE(fs::exists(abandoned));
}

}  // namespace
}  // namespace sb
