#pragma once

#include <algorithm>

namespace sb {

/// When a `--fast` windowed script draws. The screen only needs to move: a drawing is due once
/// the game has played, since the last drawing ended, for one display period or for as long as
/// that drawing took, whichever is longer. So drawing never takes more than about half of the
/// time, however slow one drawing is (a huge screen on the software renderer).
class FastDrawGate {
  public:
    /// `start`: seconds on a steady clock when the run begins; `period`: the display period.
    FastDrawGate(double start, double period) : due_(start + period), period_(period) {}

    /// Whether to draw at `now`.
    bool Due(double now) const { return now >= due_; }
    /// A drawing that began at `start` has ended at `end`. Both are taken around the drawing:
    /// measuring from its start alone would make every frame due once a drawing outlasts a
    /// period.
    void Drawn(double start, double end) { due_ = end + std::max(period_, end - start); }

  private:
    double due_;
    double period_;
};

}  // namespace sb
