#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace sb {
namespace {

constexpr double kPeriod = 1.0 / 60;

/// A clock that moves only when the loop works, presents or sleeps.
struct FakeTime {
    double now = 100;
    /// Added to every sleep, as an operating system wakes a little late.
    double overshoot = 0;
    std::vector<double> wakes;

    FramePacer::Clock Clock() {
        return {[this] { return now; },
                [this](double seconds) {
                    EXPECT_GT(seconds, 0);
                    now += seconds + overshoot;
                    wakes.push_back(now);
                }};
    }
};

/// How presenting behaves: returns at once, or waits for the next refresh of a display.
using Present = std::function<void(FakeTime&)>;
const Present kInstant = [](FakeTime&) {};
Present WaitsForDisplay(double hz) {
    return [hz](FakeTime& time) { time.now = (std::floor(time.now * hz) + 1) / hz; };
}

/// Runs frames of `work` seconds until `seconds` have passed; returns how many ran.
int RunFor(FramePacer& pacer, FakeTime& time, double seconds, double work, const Present& present) {
    const double end = time.now + seconds;
    int frames = 0;
    while (time.now < end) {
        time.now += work;
        present(time);
        pacer.EndFrame();
        ++frames;
    }
    return frames;
}

TEST(FramePacer, APresentThatReturnsAtOnceIsHeldAtSixtyFramesOnTheDeadlines) {
    FakeTime time;
    time.overshoot = 0.0004;
    FramePacer pacer(60, time.Clock());
    const double start = time.now;
    const int frames = RunFor(pacer, time, 10, 0.002, kInstant);

    EXPECT_NEAR(frames, 600, 1);
    ASSERT_EQ(time.wakes.size(), static_cast<std::size_t>(frames)) << "a sleep after every frame";
    // The k-th sleep ends at the k-th deadline plus the late wake-up, never later: a late
    // wake-up is made up by the next, shorter sleep instead of adding up over the run.
    for (std::size_t k = 0; k < time.wakes.size(); ++k)
        ASSERT_NEAR(time.wakes[k], start + (k + 1) * kPeriod + time.overshoot, 1e-9) << k;
}

TEST(FramePacer, FramesPacedByTheDisplayOrTooSlowAreNotSleptAfter) {
    const struct {
        const char* what;
        double work;
        Present present;
        double framesPerSecond;
    } cases[] = {
        {"present waits for a 60 Hz display", 0.002, WaitsForDisplay(60), 60},
        {"the display is faster than it says", 0.002, WaitsForDisplay(75), 75},
        {"a frame takes longer than a period", 0.025, kInstant, 40},
    };
    for (const auto& c : cases) {
        FakeTime time;
        FramePacer pacer(60, time.Clock());
        const int frames = RunFor(pacer, time, 10, c.work, c.present);
        EXPECT_NEAR(frames, c.framesPerSecond * 10, 2) << c.what;
        EXPECT_EQ(time.wakes.size(), 0u) << c.what;
    }
}

TEST(FramePacer, AfterTheDisplayPacedFramesAnUndrawnFrameWaitsOnePeriod) {
    // A screen that stops changing is no longer presented, so the display stops pacing the
    // loop; the deadline then lies one period ahead, however fast the display ran until now.
    FakeTime time;
    FramePacer pacer(60, time.Clock());
    RunFor(pacer, time, 5, 0.002, WaitsForDisplay(75));
    const double before = time.now;
    time.now += 0.001;
    pacer.EndFrame();
    ASSERT_TRUE(pacer.Slept());
    EXPECT_NEAR(time.now, before + kPeriod, 1e-9);
    EXPECT_NEAR(RunFor(pacer, time, 2, 0.001, kInstant), 120, 1);
}

TEST(FramePacer, AStallIsFollowedByPacedFramesNotABurst) {
    FakeTime time;
    FramePacer pacer(60, time.Clock());
    RunFor(pacer, time, 1, 0.002, kInstant);
    time.now += 0.5;  // a dragged window, a breakpoint
    pacer.EndFrame();
    time.wakes.clear();
    const int frames = RunFor(pacer, time, 1, 0.002, kInstant);
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_EQ(time.wakes.size(), static_cast<std::size_t>(frames));
}

TEST(FramePacer, ARateTheDisplayDoesNotTellIsSixty) {
    FakeTime time;
    EXPECT_DOUBLE_EQ(FramePacer(0, time.Clock()).Period(), kPeriod);
    EXPECT_DOUBLE_EQ(FramePacer(144, time.Clock()).Period(), 1.0 / 144);
}

}  // namespace
}  // namespace sb
