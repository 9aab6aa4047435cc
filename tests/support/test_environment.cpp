// Every test binary runs without a display or a sound card unless told otherwise, so a test of
// the window back end never opens a real window or grabs the speakers of the machine it runs on.
#include <cstdlib>

namespace {

const bool kHeadlessDrivers = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
