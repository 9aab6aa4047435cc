#include <gtest/gtest.h>

#include "app/fast_draw_gate.h"

namespace sb {
namespace {

// Plays `frames` frames of `frameSeconds` on a pretend clock, drawing whenever the gate says so
// and each drawing taking `drawSeconds`.
struct Played {
    int draws = 0;
    double drawing = 0;
    double total = 0;
};

Played Play(int frames, double frameSeconds, double drawSeconds) {
    constexpr double kPeriod = 1.0 / 60;
    double now = 100;
    FastDrawGate gate(now, kPeriod);
    Played played;
    for (int i = 0; i < frames; ++i) {
        now += frameSeconds;
        if (!gate.Due(now)) continue;
        const double start = now;
        now += drawSeconds;
        gate.Drawn(start, now);
        ++played.draws;
        played.drawing += drawSeconds;
    }
    played.total = now - 100;
    return played;
}

TEST(FastDrawGate, DrawingNeverTakesMostOfTheTime) {
    // A huge screen: one drawing outlasts many frames. Two seconds of frames that cost 1/1000 s.
    const Played slow = Play(2000, 0.001, 0.7);
    EXPECT_LE(slow.drawing, slow.total / 2 + 0.7) << slow.draws << " drawings";
    EXPECT_GE(slow.draws, 1) << "the screen still moves";

    // A short script on that screen plays through without waiting for any drawing.
    EXPECT_EQ(Play(120, 0.00005, 0.7).draws, 0);

    // Cheap drawings keep the display's pace in wall-clock time.
    const Played cheap = Play(1000, 0.001, 0.001);
    EXPECT_GE(cheap.draws, 50);
    EXPECT_LE(cheap.draws, 70);
}

}  // namespace
}  // namespace sb
