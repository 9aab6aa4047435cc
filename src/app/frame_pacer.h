#pragma once

#include <functional>

namespace sb {

/// Keeps a frame loop at its target rate without trusting the renderer's vsync flag: SDL's
/// software renderer says it waits for the display and returns at once. A frame that came in
/// well under the period (its present, if any, evidently did not wait) is followed by a sleep
/// to the next deadline; a frame that took about a period or more was paced by the display or
/// is running late, and the next one starts at once. Deadlines lie on a fixed grid, so a sleep
/// that overshoots is made up in the next frame instead of adding up.
class FramePacer {
  public:
    /// Where the pacer reads the time and how it sleeps; injectable so tests can drive it.
    struct Clock {
        /// Seconds on a monotonic clock.
        std::function<double()> now;
        /// Sleeps about `seconds` (> 0); may overshoot.
        std::function<void(double seconds)> sleep;
    };
    /// steady_clock and a sleep of the thread.
    static Clock SystemClock();

    /// `framesPerSecond` below 1 counts as 60. The first frame is taken to start now.
    explicit FramePacer(double framesPerSecond, Clock clock = SystemClock());

    /// Seconds on the pacer's clock, the one frame steps should be measured on.
    double Now() const { return clock_.now(); }
    /// Length of one frame at the target rate, seconds.
    double Period() const { return period_; }

    /// Call when a frame is done (presented or not drawn at all): sleeps to the next deadline
    /// when the frame came in early.
    void EndFrame();
    /// Whether the last `EndFrame` slept.
    bool Slept() const { return slept_; }

  private:
    Clock clock_;
    double period_;
    /// When the current frame began: the end of the last sleep, or of the last frame.
    double frameStart_;
    /// When the next frame should begin.
    double deadline_;
    bool slept_ = false;
};

}  // namespace sb
