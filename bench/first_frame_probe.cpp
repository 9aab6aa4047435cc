// Starts a program on the X display in DISPLAY and prints how long it took until the screen
// first changed: the first frame a player sees. Run on a bare server (Xvfb -br: a black root
// and no window manager), where nothing else draws. Prints "pid N" as soon as the program runs
// and then "first_frame_ms M" (or "first_frame_ms none" after 20 s), and leaves it running.
// With --quit it then asks the program to quit as a window manager's close button would (SDL
// turns SIGTERM into the same quit event) and prints "quit_ms Q", the time until it has exited,
// and "peak_kib K", its peak resident memory just before.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "resident_memory.h"

extern char** environ;

namespace {

constexpr int kRows = 24;
constexpr double kGiveUpSeconds = 20;

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// A few rows across the whole screen: enough to see a window's first picture, cheap enough to
/// read every millisecond without taking the processor from the program being started.
std::vector<unsigned long> Sample(Display* display, Window root, int width, int height) {
    std::vector<unsigned long> pixels;
    pixels.reserve(static_cast<std::size_t>(kRows * width));
    for (int row = 0; row < kRows; ++row) {
        const int y = (2 * row + 1) * height / (2 * kRows);
        XImage* image =
            XGetImage(display, root, 0, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
        if (!image) continue;
        for (int x = 0; x < width; ++x) pixels.push_back(XGetPixel(image, x, 0));
        XDestroyImage(image);
    }
    return pixels;
}

/// Asks `child` to quit and waits for it; prints how long that took.
void Quit(pid_t child) {
    std::printf("peak_kib %ld\n", bench::PeakResidentKiB(child));
    const double asked = Seconds();
    kill(child, SIGTERM);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::printf("quit_ms %.1f\n", (Seconds() - asked) * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    const bool quit = argc > 1 && std::strcmp(argv[1], "--quit") == 0;
    if (quit) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame_probe [--quit] PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame_probe: cannot open the display in DISPLAY\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    const std::vector<unsigned long> before = Sample(display, root, width, height);

    const double start = Seconds();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "first_frame_probe: cannot start %s\n", argv[1]);
        return 1;
    }
    std::printf("pid %d\n", static_cast<int>(child));
    std::fflush(stdout);
    while (Seconds() - start < kGiveUpSeconds) {
        if (Sample(display, root, width, height) != before) {
            std::printf("first_frame_ms %.1f\n", (Seconds() - start) * 1000);
            std::fflush(stdout);
            if (quit) {
                // Settled in the menu first, as a player would be.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                Quit(child);
            }
            XCloseDisplay(display);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("first_frame_ms none\n");
    XCloseDisplay(display);
    return 0;
}
