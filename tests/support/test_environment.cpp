// Every test binary runs without a display or a sound card unless told otherwise, so a test of
// the window back end never opens a real window or grabs the speakers of the machine it runs on.
//
// Each test process also gets a scratch folder of its own as TMPDIR (and gtest's TEST_TMPDIR):
// ctest runs tests in parallel, often from several checkouts at once, and files with fixed names
// in one shared /tmp would be read and written by two tests at the same time. The same folder
// is the process's XDG_CACHE_HOME.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

const bool kHeadlessDrivers = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) return;
        path = base / ("spinbrawl-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path, error);
        if (error) {
            path.clear();
            return;
        }
        ::setenv("TMPDIR", path.c_str(), 1);
        ::setenv("TEST_TMPDIR", (path.string() + "/").c_str(), 1);
        // Whatever a library keeps in the user's cache (fontconfig's) lands here, and no test
        // finds another's.
        ::setenv("XDG_CACHE_HOME", (path / "cache").c_str(), 1);
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
};

const ScratchFolder kScratch;

}  // namespace
