#include "app/frame_pacer.h"

#include <chrono>
#include <thread>

namespace sb {

namespace {

constexpr double kDefaultRate = 60;
// A frame shorter than this share of the period did not wait for the display. Under real vsync
// frames arrive a whole period apart, give or take the jitter this margin leaves room for.
constexpr double kPacedShare = 0.75;

}  // namespace

FramePacer::Clock FramePacer::SystemClock() {
    return {[] {
                return std::chrono::duration<double>(
                           std::chrono::steady_clock::now().time_since_epoch())
                    .count();
            },
            [](double seconds) {
                std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            }};
}

FramePacer::FramePacer(double framesPerSecond, Clock clock)
    : clock_(std::move(clock)),
      period_(1 / (framesPerSecond >= 1 ? framesPerSecond : kDefaultRate)),
      frameStart_(clock_.now()),
      deadline_(frameStart_ + period_) {}

void FramePacer::EndFrame() {
    const double now = clock_.now();
    const bool early = now - frameStart_ < kPacedShare * period_;
    slept_ = early && now < deadline_;
    if (slept_) {
        clock_.sleep(deadline_ - now);
        frameStart_ = clock_.now();
        deadline_ += period_;
    } else if (early) {
        // Started late (a long sleep, a slow wake-up): the grid stays, and the next frames
        // sleep less until the loop is back on it.
        frameStart_ = now;
        deadline_ += period_;
    } else {
        // The display paced this frame, or it ran long: the next one is due a period from here.
        // Keeping the old grid would let deadlines run ahead of a display faster than the target.
        frameStart_ = now;
        deadline_ = now + period_;
    }
    // Far behind (a stall, a breakpoint): a new grid from here, not a burst of unpaced frames.
    if (deadline_ <= frameStart_) deadline_ = frameStart_ + period_;
}

}  // namespace sb
